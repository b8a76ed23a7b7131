/*
 * Builds the page of an area that shows a source file and can watch it for changes. Font, colour,
 * lines and check interval are edited through bound fields, while the source and the watching are
 * changed by buttons. OnOpenSource lets the object choose its files and then loads the page from
 * it again; OnStartStop turns the automatic update on or off. Two loaders fill what no field
 * covers: the path and the text of the start button.
 */
#include "pages/LedObjPropertyDymanic.h"

#include "forms/LedWidgetText.h"
#include "model/DocumentModified.h"
#include "model/LedDymanicObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The watcher checks the source every 2 to 65535 seconds.
constexpr int kMinInterval = 2;
// Both limits go to the spin box and to its bound field, so what can be entered and what can be
// stored stay the same range.
constexpr int kMaxInterval = 65535;
} // namespace

CLedObjPropertyDymanic::CLedObjPropertyDymanic(QWidget* parent) : CLedObjPropertyPartsDlg(parent, false)
{}

// For an object of another kind the pointer becomes null; the accessors, loaders and button
// handlers of this page all test it.
bool CLedObjPropertyDymanic::TakeObject(CObjHolder* object)
{
    m_pDymanic = dynamic_cast<CLedDymanicObj*>(object);
    return m_pDymanic != nullptr;
}

// The values follow the order of the struct: effect, speed, stay time. All three are int pointers,
// so a swapped pair would still compile and edit the wrong member. Without an object all three are
// null.
CLedObjPropertyBaseDlg::EffectMembers CLedObjPropertyDymanic::AreaEffects() const
{
    if (!m_pDymanic)
        return {};
    return {&m_pDymanic->m_nEffect, &m_pDymanic->m_nSpeed, &m_pDymanic->m_nStayTime};
}

void CLedObjPropertyDymanic::BuildControls(QWidget* body)
{
    BeginPartControls();
    auto* outer = new QVBoxLayout(body);
    outer->addWidget(BuildAreaGroup(body));

    auto* group = new QGroupBox(body);
    SetTextId(group, TextId::kPageTextGroup);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    auto font = [this]() -> LogFontRecord* { return m_pDymanic ? &m_pDymanic->m_logFont : nullptr; };

    m_editSource = new QLineEdit(group);
    m_editSource->setObjectName(QStringLiteral("source"));
    // The path is only shown. It changes through the open button, so a typed path that was never
    // read cannot get into the object.
    m_editSource->setReadOnly(true);
    grid->addWidget(m_editSource, 0, 0, 1, 3);
    m_btnOpen = new QPushButton(group);
    m_btnOpen->setObjectName(QStringLiteral("open"));
    m_btnOpen->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    SetTextId(m_btnOpen, TextId::kDynamicOpen);
    grid->addWidget(m_btnOpen, 0, 3);
    // The path has no bound field, so this loader copies it into the edit. It tests the edit as
    // well as the object, as the control may already be destroyed.
    AddLoader([this] {
        if (!m_pDymanic || !m_editSource)
            return;
        m_editSource->setText(m_pDymanic->m_strSourcePath);
    });

    label(TextId::kTextFont, 1, 0);
    grid->addWidget(AddFace(group, "face", font), 1, 1, 1, 3);
    label(TextId::kPageFontSize, 2, 0);
    grid->addWidget(AddSize(group, "size", font), 2, 1);
    label(TextId::kTextColor, 2, 2);
    grid->addWidget(AddColor(group, "color",
                             [this]() -> int* { return m_pDymanic ? &m_pDymanic->m_nColorIndex : nullptr; }),
                    2, 3);
    QBoxLayout* styles = AddStyles(group, [this] {
        if (!m_pDymanic)
            return std::vector<LogFontRecord*>{};
        return std::vector<LogFontRecord*>{&m_pDymanic->m_logFont};
    });
    // Adds the choice of lines to the row that AddStyles returned, so styles and lines share grid
    // row 3.
    AddLines(group, styles, [this]() -> int* { return m_pDymanic ? &m_pDymanic->m_bMultiLine : nullptr; });
    grid->addLayout(styles, 3, 0, 1, 4);

    auto* watch = new QHBoxLayout;
    auto* intervalLabel = new QLabel(group);
    SetTextId(intervalLabel, TextId::kDynamicCheckInterval);
    watch->addWidget(intervalLabel);
    m_spinInterval = new QSpinBox(group);
    m_spinInterval->setObjectName(QStringLiteral("interval"));
    m_spinInterval->setRange(kMinInterval, kMaxInterval);
    // Without this the spin box would report each step of typing: 345 would be stored as 3, 34 and
    // 345. Now the value is reported when the entry is finished, by Enter or by leaving the box.
    m_spinInterval->setKeyboardTracking(false);
    watch->addWidget(m_spinInterval);
    m_btnStartStop = new QPushButton(group);
    m_btnStartStop->setObjectName(QStringLiteral("startStop"));
    watch->addWidget(m_btnStartStop);
    watch->addStretch(1);
    grid->addLayout(watch, 4, 0, 1, 4);
    // Tagged Values and not Preview, since the interval does not change what the area looks like.
    Binder()
        .Int(m_spinInterval,
             FieldMember([this] { return m_pDymanic ? &m_pDymanic->m_nCheckInterval : nullptr; }),
             kMinInterval, kMaxInterval)
        .Tag(After::Values);
    // The button's text depends on the object, so it is set at each load and not once while
    // building.
    AddLoader([this] { ShowStartStop(); });
    connect(m_btnOpen, &QPushButton::clicked, this, [this] { OnOpenSource(); });
    connect(m_btnStartStop, &QPushButton::clicked, this, [this] { OnStartStop(); });
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addWidget(group);
    outer->addWidget(BuildEffectGroup(body));
    outer->addWidget(BuildBorderGroup(body));
    outer->addStretch(1);
}

void CLedObjPropertyDymanic::ShowStartStop()
{
    // The button names what it does next.
    if (m_btnStartStop && m_pDymanic)
        SetTextId(m_btnStartStop, m_pDymanic->m_bAutoUpdate ? TextId::kDynamicStop : TextId::kDynamicStart);
}

// A source kind of 0 chooses a text file; any other kind adds picture files. Both report whether
// something changed, and without a change the page and the document stay as they are.
void CLedObjPropertyDymanic::OnOpenSource()
{
    if (!m_pDymanic)
        return;
    // The source changes only when a file was chosen and read.
    const bool changed =
        m_pDymanic->m_nSourceKind == 0 ? m_pDymanic->ChooseTextFile() : m_pDymanic->AddPictureFiles();
    if (!changed)
        return;
    MarkDocumentModified();
    // The object was changed directly, so the page is loaded from it first to show the new path;
    // then the preview is rendered and the property grid told.
    ExchangeObject(false);
    RepaintPreview();
    Notify(ObjectChange::Values);
}

void CLedObjPropertyDymanic::OnStartStop()
{
    if (!m_pDymanic)
        return;
    // Any value but 0 counts as running and becomes 0; 0 becomes 1. The flag is set before
    // EnableAutoUpdate is called with it, so the stored state and the request agree.
    m_pDymanic->m_bAutoUpdate = m_pDymanic->m_bAutoUpdate ? 0 : 1;
    m_pDymanic->EnableAutoUpdate(m_pDymanic->m_bAutoUpdate);
    // The text follows the new flag at once: after a start the button offers to stop.
    ShowStartStop();
    Stored(After::Values);
}
