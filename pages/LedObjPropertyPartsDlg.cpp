/*
 * Builds the controls shared by the pages of areas drawn from parts and binds them to the area's
 * members through the Binder. A derived page takes the typed object before the base class handles
 * it, and the member functions given to the builders reach the area through that page. Loading
 * fills the bound fields, then runs the extra loaders, then sets the enabled states, because those
 * states are read from the loaded checks. The bindings are tagged After::Preview, and
 * RepaintPreview lays out the parts before the preview window is refreshed. BeginPartControls has
 * to run before any builder, since it empties the lists that the builders fill.
 */
#include "pages/LedObjPropertyPartsDlg.h"

#include "forms/LedWidgetText.h"
#include "model/AreaChoices.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedAreaObj.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedScreenObj.h"
#include "pages/LedObjPropertyText.h"
#include "platform/ColorIndex.h"
#include "platform/LogFont.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

QIcon ColorSwatch(int code)
{
    QPixmap pixmap(20, 14);
    pixmap.fill(ColorRefToQColor(ColorIndexToRgb(unsigned(code))));
    return QIcon(pixmap);
}

// A negative code or one past the name table is shown as its number, so -1 gives the text "-1"
// instead of reading outside the table.
QString ColorName(int code)
{
    const std::span<const int> names = CAreaChoices::ColorTextIds();
    return code >= 0 && code < int(names.size()) ? LoadStr(names[size_t(code)]) : QString::number(code);
}

} // namespace

CLedObjPropertyPartsDlg::CLedObjPropertyPartsDlg(QWidget* parent, bool refit)
    : CLedObjPropertyBaseDlg(parent), m_bRefit(refit)
{}

void CLedObjPropertyPartsDlg::SetObject(CObjHolder* object)
{
    // The typed pointer is settled before the base class runs, so whatever the base reads through
    // it belongs to the new object. An object the page refuses also clears the pointer left from
    // the previous one.
    if (!TakeObject(object))
        ForgetObject();
    CLedObjPropertyBaseDlg::SetObject(object);
}

void CLedObjPropertyPartsDlg::ObjectDestroyed(CObjHolder* object)
{
    // The test comes before the base call, so it does not depend on what the base does with
    // m_pObject. The destruction of some other object leaves the page's typed pointer alone.
    if (object == m_pObject)
        ForgetObject();
    CLedObjPropertyBaseDlg::ObjectDestroyed(object);
}

void CLedObjPropertyPartsDlg::BeginPartControls()
{
    BeginControls();
    // Entries of an earlier build would otherwise stay in both lists and run again beside the new
    // ones.
    m_loaders.clear();
    m_enabling.clear();
}

QComboBox* CLedObjPropertyPartsDlg::AddFace(QWidget* parent, const char* name, FontMember font)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMinimumContentsLength(10);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The face name is both the item's text and its data, so the binding can look up a stored face
    // by data.
    for (const QString& face : CLedObjPropertyText::InstalledFaces())
        combo->addItem(face, face);
    Binder().Combo(combo, FaceOf(std::move(font))).Tag(After::Preview);
    return combo;
}

QComboBox* CLedObjPropertyPartsDlg::AddSize(QWidget* parent, const char* name, FontMember font)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    FillSizeList(combo);
    // The font getter is needed by both the binding and the stored-size display, so it is copied
    // here and not moved as in AddFace.
    Binder().Combo(combo, PointsOf(combo, font), StoredSize(font)).Tag(After::Preview);
    return combo;
}

void CLedObjPropertyPartsDlg::FillColors(QComboBox* combo, bool black)
{
    // The loader calls this through a guarded pointer, which is null once the list has been
    // deleted.
    if (!combo)
        return;
    const CLedScreenObj* screen = Screen();
    // Two-colour screens offer red, green and yellow; single-colour screens red alone. Lists that
    // may be black (a hand's fill) add black on both.
    const int count = !screen || screen->m_nColorType != 0 ? 3 : 1;
    // One number identifies the list's contents: three colours give 6, or 7 with black; red alone
    // gives 2, or 3 with black. A list not filled yet has no property, which reads as 0 and
    // matches none of these, so the first call fills it.
    const int kind = count * 2 + (black ? 1 : 0);
    if (combo->property("korvColors").toInt() == kind)
        return;
    // Clearing and refilling change the current item; with signals blocked this cannot pass for a
    // choice by the user.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int i = 0; i < count; ++i)
        combo->addItem(ColorSwatch(i), ColorName(i), i);
    // The code is stored as item data because row and code can differ: on a single-colour screen
    // black sits in row 1 but still carries COLORIDX_BLACK.
    if (black)
        combo->addItem(ColorSwatch(COLORIDX_BLACK), ColorName(COLORIDX_BLACK), int(COLORIDX_BLACK));
    combo->setProperty("korvColors", kind);
}

// Codes 0 to 3 get a swatch and others an empty icon. For example, yellow (2) stored on a
// single-colour screen is still named and drawn although the list offers red alone.
ShownInstead<int> CLedObjPropertyPartsDlg::StoredColor()
{
    // A stored colour the screen does not offer is shown as it is and kept.
    return {ColorName, [](const int& code) { return code >= 0 && code < 4 ? ColorSwatch(code) : QIcon(); }};
}

QComboBox* CLedObjPropertyPartsDlg::AddColor(QWidget* parent, const char* name, IntMember code, bool black)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // Filled now with the longest list, so that the page knows its width before an object loads
    // (the strip is made as wide as its widest page); loading refills it for the screen.
    FillColors(combo, black);
    // The load callback outlives this function, so it holds a guarded pointer and does nothing if
    // the list is gone.
    QPointer<QComboBox> guard(combo);
    Binder()
        .Combo(combo, FieldMember(std::move(code)), StoredColor())
        .BeforeLoad([this, guard, black] { FillColors(guard, black); })
        .Tag(After::Preview);
    return combo;
}

QComboBox* CLedObjPropertyPartsDlg::AddIndexList(QWidget* parent, const char* name, const QStringList& items,
                                                 IntMember member)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(items[i], i);
    Binder().Combo(combo, FieldMember(std::move(member))).Tag(After::Preview);
    return combo;
}

QCheckBox* CLedObjPropertyPartsDlg::AddCheck(QWidget* parent, const char* name, int textId, IntMember member)
{
    auto* check = new QCheckBox(parent);
    check->setObjectName(QString::fromLatin1(name));
    // A text id of 0 leaves the check without a caption.
    if (textId)
        SetTextId(check, textId);
    Binder().Check(check, FieldMember(std::move(member))).Tag(After::Preview);
    // A click updates the dependent controls at once; ExchangeObject does the same after a load.
    connect(check, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    return check;
}

QLineEdit* CLedObjPropertyPartsDlg::AddText(QWidget* parent, const char* name, TextMember member)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    Binder().Text(edit, FieldMember(std::move(member))).Tag(After::Preview);
    return edit;
}

QButtonGroup* CLedObjPropertyPartsDlg::AddLines(QWidget* parent, QBoxLayout* row, IntMember member)
{
    auto* group = new QButtonGroup(parent);
    // The button id is the value to store: 0 for single line, 1 for multiple lines.
    for (int multi = 0; multi < 2; ++multi) {
        auto* radio = new QRadioButton(parent);
        radio->setObjectName(multi ? QStringLiteral("multiLine") : QStringLiteral("singleLine"));
        SetTextId(radio, multi ? TextId::kTextMultiLine : TextId::kTextSingleLine);
        group->addButton(radio, multi);
        row->addWidget(radio);
    }
    // A stored value other than 0 or 1 checks neither radio.
    Binder().Radio(group, FieldMember(std::move(member))).Tag(After::Preview);
    return group;
}

// The returned row has no parent layout, so the caller must add it to one. The checks themselves
// already belong to the given parent.
QBoxLayout* CLedObjPropertyPartsDlg::AddStyles(QWidget* parent,
                                               std::function<std::vector<LogFontRecord*>()> fonts)
{
    auto* row = new QHBoxLayout;
    struct Style
    {
        const char* name;
        int textId;
        void (*write)(LOGFONTW&, bool);
        bool (*read)(const LOGFONTW&);
    };
    // Bold is read as a weight of exactly 700, so a font of weight 600 shows unchecked and keeps
    // its weight until the check is clicked, which writes 700 or 400. Italic and underline read
    // any non-zero value as on and write 1 or 0.
    static const Style styles[] = {
        {"bold", TextId::kPageBold, [](LOGFONTW& lf, bool on) { lf.lfWeight = on ? 700 : 400; },
         [](const LOGFONTW& lf) { return lf.lfWeight == 700; }},
        {"italic", TextId::kPageItalic, [](LOGFONTW& lf, bool on) { lf.lfItalic = on ? 1 : 0; },
         [](const LOGFONTW& lf) { return lf.lfItalic != 0; }},
        {"underline", TextId::kPageUnderline, [](LOGFONTW& lf, bool on) { lf.lfUnderline = on ? 1 : 0; },
         [](const LOGFONTW& lf) { return lf.lfUnderline != 0; }},
    };
    for (const Style& style : styles) {
        auto* check = new QCheckBox(parent);
        check->setObjectName(QString::fromLatin1(style.name));
        SetTextId(check, style.textId);
        row->addWidget(check);
        // Only a change of the check writes its style, and only that one style into each font:
        // a style set in the grid survives every other change of the page.
        Binder().Check(check, StyleOf(fonts, style.read, style.write)).Tag(After::Preview);
    }
    row->addStretch(1);
    return row;
}

QBoxLayout* CLedObjPropertyPartsDlg::AddOffset(QWidget* parent, IntMember on, IntMember sign, IntMember hours,
                                               IntMember minutes)
{
    auto* row = new QHBoxLayout;
    QCheckBox* check = AddCheck(parent, "offset", TextId::kTimeDifference, std::move(on));
    row->addWidget(check);
    QComboBox* signList =
        AddIndexList(parent, "offsetSign", {QStringLiteral("(+)"), QStringLiteral("(-)")}, std::move(sign));
    row->addWidget(signList);
    QStringList hourItems, minuteItems;
    // One loop fills both lists, hours 0 to 23 and minutes 0 to 59. The item index equals the
    // number shown, so AddIndexList stores the hour or minute itself.
    for (int i = 0; i < 60; ++i) {
        if (i < 24)
            hourItems << QString::number(i);
        minuteItems << QString::number(i);
    }
    QComboBox* hourList = AddIndexList(parent, "offsetHours", hourItems, std::move(hours));
    auto* hourLabel = new QLabel(parent);
    SetTextId(hourLabel, TextId::kHours);
    row->addWidget(hourList);
    row->addWidget(hourLabel);
    QComboBox* minuteList = AddIndexList(parent, "offsetMinutes", minuteItems, std::move(minutes));
    auto* minuteLabel = new QLabel(parent);
    SetTextId(minuteLabel, TextId::kMinutes);
    row->addWidget(minuteList);
    row->addWidget(minuteLabel);
    row->addStretch(1);
    // The three lists follow the check; the unit labels stay as they are.
    EnableWith(check, {signList, hourList, minuteList});
    return row;
}

void CLedObjPropertyPartsDlg::EnableWith(QCheckBox* check, std::vector<QWidget*> controls)
{
    // Raw pointers become guarded ones here, since the entries may outlive the widgets. A control
    // registered under two checks ends up with the state of the later entry.
    std::vector<QPointer<QWidget>> guarded(controls.begin(), controls.end());
    m_enabling.emplace_back(check, std::move(guarded));
}

void CLedObjPropertyPartsDlg::UpdateEnabling()
{
    for (const auto& [check, controls] : m_enabling) {
        if (!check)
            continue;
        for (const QPointer<QWidget>& w : controls)
            if (w)
                w->setEnabled(check->isChecked());
    }
}

void CLedObjPropertyPartsDlg::ExchangeObject(bool save)
{
    if (!m_pArea)
        return;
    // Saving goes straight to the bound fields; loaders and enabled states matter only when the
    // page is filled.
    if (save) {
        CLedObjPropertyBaseDlg::ExchangeObject(true);
        return;
    }
    CLedObjPropertyBaseDlg::ExchangeObject(false);
    for (const auto& load : m_loaders)
        load();
    UpdateEnabling();
}

void CLedObjPropertyPartsDlg::RepaintPreview()
{
    if (!m_pArea)
        return;
    // The part rectangles are brought up to date even when the area has no preview window, so they
    // match the changed members in either case.
    UpdateParts();
    IAreaPreviewWindow* window = m_pArea->m_pPreviewWnd;
    if (!window)
        return;
    // While previewing, the base class takes over and the refit below is skipped.
    if (CLedAreaPropertyGrid::IsPreviewing()) {
        CLedObjPropertyBaseDlg::RepaintPreview();
        return;
    }
    if (m_bRefit) {
        // The window takes the size of the new content (not larger than before, inside the
        // screen) and the page shows the area's new width and height.
        window->FitToContent();
        ExchangeRect(true);
    }
    // The refresh follows the refit, so the content is made for the window's final size.
    window->RefreshContent();
    window->Invalidate();
}
