/*
 * Edits one text area through controls bound to its members. BuildControls gives each binding a
 * getter that looks at m_pText at the moment of use, so the controls outlive a change of object
 * and get null when there is none. The page count is not computed here but read from the area's
 * preview window, and it is read again after each load, rectangle exchange and repaint. Importing
 * a text file changes the area outside the bindings, so OnImportText carries out the follow-up
 * steps itself.
 */
#include "pages/LedObjPropertyText.h"

#include "forms/LedWidgetText.h"
#include "model/AreaChoices.h"
#include "model/AreaPreviewWindow.h"
#include "model/DocumentModified.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "platform/ColorIndex.h"
#include "platform/LogFont.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

namespace {

// The line spacing runs from -1 up to the area's height less one; one step past either end
// gives -1. Typing is not offered: the arrows step it.
class CLineSpacingSpin : public QSpinBox
{
public:
    // The height is passed as a function and asked at each step, so a resized area or a newly
    // bound object counts at once.
    CLineSpacingSpin(QWidget* parent, std::function<int()> areaHeight)
        : QSpinBox(parent), m_height(std::move(areaHeight))
    {
        // The range has no real upper end because the true limit moves with the area's height;
        // stepBy applies it.
        setRange(-1, INT_MAX);
        lineEdit()->setReadOnly(true);
    }
    // Only the sign of steps counts, so a larger step request still moves by one. With a height of
    // 16, a step up from 14 gives 15, the next gives 16, which is not below the height and becomes
    // -1. A step down from -1 gives -2 and also ends at -1.
    void stepBy(int steps) override
    {
        int v = value() + (steps > 0 ? 1 : -1);
        if (v >= m_height() || v < -1)
            v = -1;
        setValue(v);
    }

protected:
    // Both arrows stay enabled, even at -1, where QSpinBox would otherwise switch the down arrow
    // off.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<int()> m_height;
};

// The effects after which the text stays: "静止显示" and "快速显示" on series 0 cards, "静止显示"
// and the four moves on series 1 and 2.
bool EffectStays(int effectTextId, int series)
{
    if (effectTextId == TextId::kEffectStatic)
        return true;
    // Series 0 is settled here and does not reach the test of the moves, so a move effect on such
    // a card counts as not staying.
    if (series == 0)
        return effectTextId == TextId::kEffectInstant;
    return effectTextId == TextId::kEffectMoveLeft || effectTextId == TextId::kEffectMoveRight ||
           effectTextId == TextId::kEffectMoveUp || effectTextId == TextId::kEffectMoveDown;
}

QIcon ColorSwatch(int index)
{
    QPixmap pixmap(20, 14);
    pixmap.fill(ColorRefToQColor(ColorIndexToRgb(unsigned(index))));
    return QIcon(pixmap);
}

} // namespace

CLedObjPropertyText::CLedObjPropertyText(QWidget* parent) : CLedObjPropertyBaseDlg(parent)
{}

const QStringList& CLedObjPropertyText::InstalledFaces()
{
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid, but a font installed meanwhile does not appear in the list.
    static const QStringList faces = QFontDatabase::families();
    return faces;
}

void CLedObjPropertyText::SetObject(CObjHolder* object)
{
    // m_pText is set before the base class runs, so a getter called from there already sees the
    // new object and not the previous one. FillColorList asks Screen() for the colour type and
    // therefore waits until the base class has the new object.
    m_pText = dynamic_cast<CLedTextObj*>(object);
    CLedObjPropertyBaseDlg::SetObject(object);
    FillColorList();
}

void CLedObjPropertyText::ObjectDestroyed(CObjHolder* object)
{
    // Cleared so that the getters return null from here on and do not reach into a destroyed area.
    if (object == m_pObject)
        m_pText = nullptr;
    CLedObjPropertyBaseDlg::ObjectDestroyed(object);
}

CLedObjPropertyBaseDlg::EffectMembers CLedObjPropertyText::AreaEffects() const
{
    // With no text bound the result is a default EffectMembers. Otherwise the pointers lead
    // straight into the area, in the order effect, speed, stay time, and are good only as long as
    // the object lives.
    if (!m_pText)
        return {};
    return {&m_pText->m_nEffect, &m_pText->m_nSpeed, &m_pText->m_nStayTime};
}

void CLedObjPropertyText::BuildControls(QWidget* body)
{
    BeginControls();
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
    auto font = [this]() -> LogFontRecord* { return m_pText ? &m_pText->m_logFont : nullptr; };
    // Makes a getter for a CLedTextObj member of whatever type is passed in, such as an int or a
    // QString. It returns null while no text is bound.
    auto member = [this](auto field) {
        return FieldMember([this, field] { return m_pText ? &(m_pText->*field) : nullptr; });
    };
    label(TextId::kTextFont, 0, 0);
    auto* face = new QComboBox(group);
    face->setObjectName(QStringLiteral("face"));
    // Together with the size policy below, this ties the box's width to 12 characters, so a long
    // family name does not widen the page.
    face->setMinimumContentsLength(12);
    face->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const QString& name : InstalledFaces())
        face->addItem(name, name);
    grid->addWidget(face, 0, 1, 1, 3);
    Binder().Combo(face, FaceOf(font)).Tag(After::Preview);

    label(TextId::kPageFontSize, 1, 0);
    auto* size = new QComboBox(group);
    size->setObjectName(QStringLiteral("size"));
    FillSizeList(size);
    grid->addWidget(size, 1, 1);
    Binder().Combo(size, PointsOf(size, font), StoredSize(font)).Tag(After::Preview);
    label(TextId::kTextColor, 1, 2);
    m_comboColor = new QComboBox(group);
    m_comboColor->setObjectName(QStringLiteral("color"));
    grid->addWidget(m_comboColor, 1, 3);
    // The function names a colour index: one inside ColorTextIds gets its word, one outside it,
    // such as -1, is shown as a plain number. BeforeLoad refits the list first, because the
    // screen's colour type may have changed since the last load.
    Binder()
        .Combo(m_comboColor, member(&CLedTextObj::m_nColorIndex), {[](const int& index) {
                   const std::span<const int> names = CAreaChoices::ColorTextIds();
                   return index >= 0 && index < int(names.size()) ? LoadStr(names[size_t(index)])
                                                                  : QString::number(index);
               }})
        .BeforeLoad([this] { FillColorList(); })
        .Tag(After::Preview);

    // Each style check writes its one style of the font record.
    auto* styles = new QHBoxLayout;
    struct Style
    {
        const char* name;
        int textId;
        bool (*read)(const LOGFONTW&);
        void (*write)(LOGFONTW&, bool);
    };
    // Bold is read as a weight of exactly 700, so a stored weight of 600 shows as not bold.
    // Writing gives 700 or 400 and nothing between. The functions capture nothing, which lets them
    // convert to the plain function pointers in Style.
    static const Style kStyles[] = {
        {"bold", TextId::kPageBold, [](const LOGFONTW& lf) { return lf.lfWeight == 700; },
         [](LOGFONTW& lf, bool on) { lf.lfWeight = on ? 700 : 400; }},
        {"italic", TextId::kPageItalic, [](const LOGFONTW& lf) { return lf.lfItalic != 0; },
         [](LOGFONTW& lf, bool on) { lf.lfItalic = on ? 1 : 0; }},
        {"underline", TextId::kPageUnderline, [](const LOGFONTW& lf) { return lf.lfUnderline != 0; },
         [](LOGFONTW& lf, bool on) { lf.lfUnderline = on ? 1 : 0; }},
    };
    for (const Style& style : kStyles) {
        auto* c = new QCheckBox(group);
        c->setObjectName(QString::fromLatin1(style.name));
        SetTextId(c, style.textId);
        styles->addWidget(c);
        Binder()
            .Check(c,
                   StyleOf([font] { return std::vector<LogFontRecord*>{font()}; }, style.read, style.write))
            .Tag(After::Preview);
    }
    styles->addStretch(1);
    grid->addLayout(styles, 2, 0, 1, 4);

    auto* lines = new QHBoxLayout;
    auto* groupLines = new QButtonGroup(group);
    // The loop index is also the button id: 0 is single line and 1 is multiple lines, the two
    // values of the flag the group is bound to.
    for (int multi = 0; multi < 2; ++multi) {
        auto* radio = new QRadioButton(group);
        radio->setObjectName(multi ? QStringLiteral("multiLine") : QStringLiteral("singleLine"));
        SetTextId(radio, multi ? TextId::kTextMultiLine : TextId::kTextSingleLine);
        groupLines->addButton(radio, multi);
        lines->addWidget(radio);
    }
    Binder().Radio(groupLines, member(&CLedTextObj::m_bMultiLine)).Tag(After::Preview);
    auto* spacingLabel = new QLabel(group);
    SetTextId(spacingLabel, TextId::kPageLineSpacing);
    lines->addWidget(spacingLabel);
    // Without a text the height counts as 0, so a step up from -1 reaches 0, is not below the
    // height and falls back to -1.
    auto* spacing = new CLineSpacingSpin(group, [this] { return m_pText ? m_pText->m_nHeight : 0; });
    spacing->setObjectName(QStringLiteral("lineSpacing"));
    lines->addWidget(spacing);
    // The bounds repeat the spin box's own range; the area's height limits only the steps.
    Binder().Int(spacing, member(&CLedTextObj::m_nLineSpacing), -1, INT_MAX).Tag(After::Preview);
    lines->addStretch(1);
    grid->addLayout(lines, 3, 0, 1, 4);

    auto* text = new QPlainTextEdit(group);
    text->setObjectName(QStringLiteral("text"));
    text->setMinimumHeight(60);
    grid->addWidget(text, 4, 0, 1, 4);
    Binder().Text(text, member(&CLedTextObj::m_strText)).Tag(After::Preview);

    auto* bottom = new QHBoxLayout;
    auto* import = new QPushButton(group);
    import->setObjectName(QStringLiteral("import"));
    import->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    SetTextId(import, TextId::kTextOpen);
    SetToolTipId(import, TextId::kPageImportText);
    bottom->addWidget(import);
    bottom->addStretch(1);
    auto* pages = new QLabel(group);
    SetTextId(pages, TextId::kPagePageCount);
    bottom->addWidget(pages);
    m_labelPages = new QLabel(group);
    m_labelPages->setObjectName(QStringLiteral("pageCount"));
    bottom->addWidget(m_labelPages);
    grid->addLayout(bottom, 5, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addWidget(group);

    outer->addWidget(BuildEffectGroup(body));
    outer->addWidget(BuildBorderGroup(body));
    outer->addStretch(1);
    connect(import, &QPushButton::clicked, this, [this] { OnImportText(); });
}

void CLedObjPropertyText::FillColorList()
{
    // The box does not exist before BuildControls, yet SetObject can already call this.
    if (!m_comboColor)
        return;
    const CLedScreenObj* screen = Screen();
    // Two-colour screens offer red, green and yellow; single-colour screens red alone.
    const int count = !screen || screen->m_nColorType != 0 ? 3 : 1;
    // The property remembers how many colours the list was built for. It is unset at first and
    // reads as 0, so the first call always fills the list; later calls leave the list and its
    // selection alone while the count is the same.
    if (m_comboColor->property("korvColors").toInt() == count)
        return;
    // Clearing and refilling moves the current index. Without the blocker those moves would be
    // signalled as if the user had picked a colour.
    const QSignalBlocker quiet(m_comboColor);
    m_comboColor->clear();
    const std::span<const int> names = CAreaChoices::ColorTextIds();
    for (int i = 0; i < count; ++i)
        m_comboColor->addItem(ColorSwatch(i), LoadStr(names[size_t(i)]), i);
    m_comboColor->setProperty("korvColors", count);
}

void CLedObjPropertyText::ExchangeObject(bool save)
{
    // Without a text the base class is not called either, so neither direction does anything.
    if (!m_pText)
        return;
    CLedObjPropertyBaseDlg::ExchangeObject(save);
    if (!save)
        UpdatePageCount();
}

void CLedObjPropertyText::ExchangeRect(bool fromObject)
{
    CLedObjPropertyBaseDlg::ExchangeRect(fromObject);
    UpdatePageCount(); // a moved or resized area was rendered again by its window
}

void CLedObjPropertyText::RepaintPreview()
{
    // The base class repaints first, because the count comes from what the window rendered last.
    CLedObjPropertyBaseDlg::RepaintPreview();
    UpdatePageCount();
}

void CLedObjPropertyText::UpdatePageCount()
{
    // The pages the area's window rendered: the text is rendered once per change.
    const IAreaPreviewWindow* window = m_pText ? m_pText->m_pPreviewWnd : nullptr;
    // -1 stands for no text or no window and leaves the label blank, while a count of 0 is shown
    // as "0".
    m_nPageCount = window ? window->PageCount() : -1;
    if (m_labelPages)
        m_labelPages->setText(m_nPageCount >= 0 ? QString::number(m_nPageCount) : QString());
}

void CLedObjPropertyText::OnEffectChosen()
{
    // The chosen effect sets the stay time: 1 after the effects that stay, else 0.
    const CLedScreenObj* screen = Screen();
    const int series = m_pText->GetCardSeries();
    // The same effect index can mean different effects on different cards, so it is first
    // translated into a text id through the list for this series and card model. An index outside
    // the list counts as not staying and gives 0. An index that leads to kEffectMoveLeft gives 1
    // on series 1 but 0 on series 0.
    const std::vector<int> ids = CAreaChoices::EffectTextIds(series, screen ? screen->m_nCardModel : 16);
    const int effect = m_pText->m_nEffect;
    const bool stays = effect >= 0 && effect < int(ids.size()) && EffectStays(ids[size_t(effect)], series);
    m_pText->m_nStayTime = stays ? 1 : 0;
    // The stay time was written directly into the area, so its control has to be loaded again to
    // show it.
    Binder().Load(m_editStay);
}

void CLedObjPropertyText::OnImportText()
{
    // A false result from the import ends here: the document is not marked and nothing is
    // reloaded.
    if (!m_pText || !m_pText->ImportTextFile())
        return;
    MarkDocumentModified();
    // Loading the controls also refreshes the page count, possibly from the rendering before the
    // import; the repaint that follows reads it again.
    ExchangeObject(false);
    RepaintPreview();
    Notify(ObjectChange::Values);
}
