/*
 * Shows a screen's data as six selectable labels that cannot be edited. Data runs one way:
 * ExchangeObject(false) takes a CLedScreenSummary of the bound screen, copies its texts into
 * string members and calls UpdateData(false), and DoDataExchange puts those strings on the labels.
 * A save returns early in both methods, so the screen is not changed from here.
 */
#include "pages/LedObjPropertyScreen.h"

#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "pages/LedScreenSummary.h"
#include "platform/TextIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CLedObjPropertyScreen::CLedObjPropertyScreen(QWidget* parent) : CLedObjPropertyBaseDlg(parent)
{}

void CLedObjPropertyScreen::SetObject(CObjHolder* object)
{
    CLedObjPropertyBaseDlg::SetObject(object);
    // An object of another type gives null, and ExchangeObject then returns before it touches the
    // texts.
    m_pScreen = dynamic_cast<CLedScreenObj*>(object);
}

void CLedObjPropertyScreen::ObjectDestroyed(CObjHolder* object)
{
    // m_pObject is compared before the base class handles the destruction, so the test does not
    // depend on what the base does with that pointer.
    if (object == m_pObject)
        m_pScreen = nullptr;
    CLedObjPropertyBaseDlg::ObjectDestroyed(object);
}

void CLedObjPropertyScreen::BuildControls(QWidget* body)
{
    BeginControls();
    auto* outer = new QVBoxLayout(body);
    auto* group = new QGroupBox(body);
    SetTextId(group, TextId::kPageScreenGroup);
    outer->addWidget(group);
    outer->addStretch(1);
    auto* grid = new QGridLayout(group);
    // Adds one line, caption in column 0 and value in column 1, and returns the value label so
    // that DoDataExchange can fill it later.
    auto row = [&](int textId, const char* name, int r) {
        auto* caption = new QLabel(group);
        SetTextId(caption, textId);
        grid->addWidget(caption, r, 0);
        auto* value = new QLabel(group);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, r, 1);
        return value;
    };
    m_labelCardModel = row(TextId::kPageCardModel, "cardModel", 0);
    m_labelCommMode = row(TextId::kPageCommMode, "commMode", 1);
    m_labelWidth = row(TextId::kPageScreenWidth, "screenWidth", 2);
    m_labelHeight = row(TextId::kPageScreenHeight, "screenHeight", 3);
    m_labelColorType = row(TextId::kPageScreenType, "colorType", 4);
    m_labelMemory = row(TextId::kPageMemory, "memory", 5);
    grid->setColumnStretch(1, 1);
}

void CLedObjPropertyScreen::DoDataExchange(CDataExchange& dx)
{
    if (dx.IsSaving())
        return;
    const std::pair<QLabel*, const QString*> texts[] = {
        {m_labelCommMode, &m_strCommMode}, {m_labelWidth, &m_strWidth},
        {m_labelHeight, &m_strHeight},     {m_labelColorType, &m_strColorType},
        {m_labelMemory, &m_strMemory},     {m_labelCardModel, &m_strCardModel}};
    // The label pointers are null until BuildControls has run; the strings are kept in the members
    // all the same.
    for (const auto& [label, text] : texts)
        if (label)
            label->setText(*text);
}

void CLedObjPropertyScreen::ExchangeObject(bool save)
{
    if (save || !m_pScreen)
        return;
    const CLedScreenSummary t = CLedScreenSummary::Of(*m_pScreen);
    m_strCommMode = t.commMode;
    m_strWidth = t.width;
    m_strHeight = t.height;
    m_strColorType = t.colorType;
    m_strMemory = t.memory;
    m_strCardModel = t.cardModel;
    UpdateData(false);
}
