/*
 * Builds a page's controls inside one body widget, so that they can be replaced while the page
 * lives on. Create keeps a fixed order: OnInitDialog comes last because its UpdateData(false)
 * needs the finished controls.
 */
#include "forms/LedPage.h"

#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "forms/WheelFocusRule.h"

#include <QKeyEvent>
#include <QVBoxLayout>

CLedPage::CLedPage(QWidget* parent) : QWidget(parent)
{
    CWheelFocusRule::Install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

bool CLedPage::Create(QWidget* parent)
{
    DestroyControls();
    // Changing the parent hides the page, so whoever calls Create has to show it afterwards.
    if (parent != parentWidget())
        setParent(parent);
    m_pBody = new QWidget(this);
    m_pBody->setObjectName(QStringLiteral("pageBody"));
    layout()->addWidget(m_pBody);
    BuildControls(m_pBody);
    ApplyTexts(m_pBody);
    OnInitDialog();
    return true;
}

void CLedPage::DestroyControls()
{
    // The controls are deleted at once, so this must not run from a signal handler of one of them.
    // Without a body, the delete does nothing.
    delete m_pBody.data();
    m_pBody = nullptr;
}

bool CLedPage::UpdateData(bool save)
{
    return UpdateData(save, nullptr);
}

bool CLedPage::UpdateData(bool save, QWidget* onlyControl)
{
    if (!IsCreated())
        return true;
    return CDataExchange::Run(this, save, onlyControl, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

bool CLedPage::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CLedPage::DoDataExchange(CDataExchange&)
{}

void CLedPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
