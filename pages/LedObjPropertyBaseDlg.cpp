/*
 * Binds the controls of a property page to the members of the object being edited and passes each
 * stored edit on to the document, the preview window and the other views. The Build functions
 * create the widgets and register them with the shared binder, whose fields look the object up at
 * the moment of each read or write. A written value comes back with an After tag to Stored, which
 * marks the document modified and then does the follow-up work for that tag. When an object is
 * shown, the lists are filled first, the values loaded next and the border controls enabled last.
 * BeginControls has to run before the Build functions, since it drops the bindings and control
 * pointers they set up.
 */
#include "pages/LedObjPropertyBaseDlg.h"

#include "carddata/BorderInfo.h"
#include "carddata/BorderPattern.h"
#include "carddata/CardModel.h"
#include "carddata/LedBorderFrame.h"
#include "forms/LedWidgetText.h"
#include "forms/MessageService.h"
#include "forms/XTComboBoxColor.h"
#include "model/AreaChoices.h"
#include "model/AreaGeometry.h"
#include "model/AreaPreviewWindow.h"
#include "model/DocumentModified.h"
#include "model/LedAreaObj.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "platform/LogFont.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The property that names what a list was filled for, so an unchanged list is not filled again.
const char* const kFilledFor = "korvFilledFor";
// The rectangle spins take any value; the clamps work on what was typed.
constexpr int kRectLimit = 1000000;

// The border motions of the area pages, in the pages' order; the stored numbers are the model's.
constexpr int kAreaModeTexts[] = {TextId::kBorderClockwise, TextId::kBorderCounterClockwise,
                                  TextId::kBorderStill, TextId::kBorderFlash};

// The three border colours of the colour list.
struct BorderColour
{
    COLORREF color;
    int textId;
};
// The colours are COLORREF values, which keep red in the lowest byte: 0x0000FF is red, 0x00FF00
// green, and 0x00FFFF is red plus green, so yellow. Read as RRGGBB, the first and last would come
// out as blue and cyan.
constexpr BorderColour kBorderColours[] = {
    {0x0000FF, TextId::kPickerRed}, {0x00FF00, TextId::kPickerGreen}, {0x00FFFF, TextId::kPickerYellow}};

// The icon for one colour item: a plain 20 x 14 block.
QIcon Swatch(COLORREF color)
{
    QPixmap pixmap(20, 14);
    pixmap.fill(ColorRefToQColor(color));
    return QIcon(pixmap);
}

// A pattern preview: the tile at twice its size on a 64 x 16 picture, left-aligned and
// vertically centred.
QPixmap PatternPreview(int bitmapId, int thickness)
{
    // The black fill comes before the tile lookup, so a tile that cannot be found leaves a plain
    // black preview instead of a picture with undefined pixels.
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QImage tile = CLedBorderFrame::Tile(bitmapId);
    if (!tile.isNull()) {
        QPainter p(&image);
        // The height follows the pattern's thickness, not the tile's own height. A thickness of 4
        // gives a strip 8 pixels high, starting at y = (16 - 8) / 2 = 4; a thickness of 8 fills
        // the picture from y = 0. Anything wider than 64 pixels after doubling is cut at the
        // right.
        const int h = 2 * thickness;
        p.drawImage(QRect(0, (16 - h) / 2, 2 * tile.width(), h), tile);
    }
    return QPixmap::fromImage(image);
}

const QList<QPixmap>& PatternImages(int kind)
{
    // Each set is drawn on its first use and then shared by all pages. It cannot be built at
    // static start-up, because a QPixmap needs the running GUI application. The sets hold the full
    // tables, also for card models that list only the first part of them.
    static QList<QPixmap> single;
    static QList<QPixmap> multi;
    QList<QPixmap>& images = kind == BORDER_SINGLE ? single : multi;
    if (images.isEmpty()) {
        const tagBorderPattern* table = kind == BORDER_SINGLE ? g_borderSingle : g_borderMulti;
        const int count = kind == BORDER_SINGLE ? kBorderSingleCount : kBorderMultiCount;
        for (int i = 0; i < count; ++i)
            images.append(PatternPreview(table[i].nBitmapId, table[i].nThickness));
    }
    return images;
}

QString ModeName(int mode)
{
    // A mode the table does not know is shown as its plain number, so an unusual stored value
    // remains visible.
    for (const CAreaChoices::Choice& c : CAreaChoices::BorderModes())
        if (c.value == mode)
            return LoadStr(c.textId);
    return QString::number(mode);
}

} // namespace

CLedObjPropertyBaseDlg::CLedObjPropertyBaseDlg(QWidget* parent)
    : CLedObjectPage(parent), m_pBinder(new CFieldBinder(this))
{
    // The binder reports each write with the tag its field was given, as a plain int, which is
    // turned back into an After here. Without an object nothing is marked or announced.
    m_pBinder->SetWritten([this](int after) {
        if (m_pObject)
            Stored(After(after));
    });
}

namespace {} // namespace

void CLedObjPropertyBaseDlg::ShowMessage(QWidget* parent, const QString& text)
{
    Messages::Tell(parent, QCoreApplication::applicationName(), text);
}

CLedObjPropertyBaseDlg::~CLedObjPropertyBaseDlg() = default;

CLedScreenObj* CLedObjPropertyBaseDlg::Screen() const
{
    // The screen is found from whichever level is being edited: an area asks for its own, a
    // program holds a pointer to it, and otherwise the object may be the screen itself. The result
    // is null for any other object and when no object is set, so callers need a fallback.
    if (m_pArea)
        return m_pArea->GetScreen();
    if (auto* program = dynamic_cast<CLedProgramObj*>(m_pObject))
        return program->m_pScreen;
    return dynamic_cast<CLedScreenObj*>(m_pObject);
}

void CLedObjPropertyBaseDlg::SetObject(CObjHolder* object)
{
    CLedObjectPage::SetObject(object);
    // m_pArea is the same object seen as an area, or null for a program, a screen or no object. It
    // has to be set before the lists are filled, because the effect list depends on the area's
    // card series and Screen() looks at the area first.
    m_pArea = dynamic_cast<CLedAreaObj*>(object);
    FillObjectLists();
}

void CLedObjPropertyBaseDlg::ObjectDestroyed(CObjHolder* object)
{
    // m_pArea is a second pointer to the same object and would dangle if it were left. The test is
    // made before the base class handles the destruction, while m_pObject can still be compared;
    // only the addresses are compared, so the dying object is not touched.
    if (object == m_pObject)
        m_pArea = nullptr;
    CLedObjectPage::ObjectDestroyed(object);
}

// ---- Lists

void CLedObjPropertyBaseDlg::FillSpeedList(QComboBox* combo, int first)
{
    // The key includes the first value, so a combo filled for one numbering is filled again when
    // it is asked for another.
    if (!combo || combo->property(kFilledFor).toString() == QStringLiteral("speed%1").arg(first))
        return;
    // Clearing and adding items changes the current index. With the signals blocked, that is not
    // taken for a choice made by the user and stored in the object.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int i = 0; i < CAreaChoices::kSpeedCount; ++i) {
        // The text counts from 1 while the stored number counts from the given first value: with
        // first = 0 the third item reads "3" and stores 2. The two ends show words instead of
        // numbers but store their values by the same rule.
        QString text = QString::number(i + 1);
        if (i == 0)
            text = LoadStr(TextId::kSpeedFastest);
        else if (i == CAreaChoices::kSpeedCount - 1)
            text = LoadStr(TextId::kSpeedSlowest);
        combo->addItem(text, first + i);
    }
    combo->setProperty(kFilledFor, QStringLiteral("speed%1").arg(first));
}

int CLedObjPropertyBaseDlg::BorderModeValue(int textId)
{
    // Finds the stored number of a border motion by its text. The result is -1 when the table has
    // no such text.
    for (const CAreaChoices::Choice& c : CAreaChoices::BorderModes())
        if (c.textId == textId)
            return c.value;
    return -1;
}

int CLedObjPropertyBaseDlg::PatternCount(int kind, int cardModel)
{
    // Card models 3 and 4 get shorter lists: 11 single-colour and 16 multi-colour patterns. These
    // are the first entries of the full tables, so an index means the same pattern on every model.
    // Any kind other than BORDER_SINGLE is counted as multi-colour.
    const bool short_ = cardModel == 3 || cardModel == 4;
    if (kind == BORDER_SINGLE)
        return short_ ? 11 : kBorderSingleCount;
    return short_ ? 16 : kBorderMultiCount;
}

void CLedObjPropertyBaseDlg::FillEffectList()
{
    if (!m_comboEffect)
        return;
    const CLedScreenObj* screen = Screen();
    // Without an area or a screen the list is filled for series K5 and model 16. Both numbers are
    // part of the key, so moving to an object with another series or model fills the list again.
    const int series = m_pArea ? m_pArea->GetCardSeries() : CARD_SERIES_K5;
    const int model = screen ? screen->m_nCardModel : 16;
    const QString key = QStringLiteral("effects%1/%2").arg(series).arg(model);
    if (m_comboEffect->property(kFilledFor).toString() == key)
        return;
    const QSignalBlocker quiet(m_comboEffect);
    m_comboEffect->clear();
    // The one effect table: the grid and the preview name and play the same numbers.
    const std::vector<int> ids = CAreaChoices::EffectTextIds(series, model);
    // The stored effect number is the position in the table: the third text is stored as 2.
    // Leaving out or reordering entries here would change what the stored numbers mean.
    for (size_t i = 0; i < ids.size(); ++i)
        m_comboEffect->addItem(LoadStr(ids[i]), int(i));
    m_comboEffect->setProperty(kFilledFor, key);
}

void CLedObjPropertyBaseDlg::FillPatternLists()
{
    const CLedScreenObj* screen = Screen();
    // Model 16 stands in when there is no screen; it gives the full pattern lists.
    const int model = screen ? screen->m_nCardModel : 16;
    const std::pair<CXTComboBoxColor*, int> lists[] = {{m_comboPatternA, BORDER_SINGLE},
                                                       {m_comboPatternB, BORDER_MULTI}};
    for (const auto& [combo, kind] : lists) {
        if (!combo)
            continue;
        const int count = PatternCount(kind, model);
        // The key is the count alone, because the items depend on nothing else: two models with
        // equal counts share the same list. A combo that was never filled has no property, which
        // reads as 0, and so is filled.
        if (combo->property(kFilledFor).toInt() == count)
            continue;
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->SetImageList(PatternImages(kind));
        const tagBorderPattern* table = kind == BORDER_SINGLE ? g_borderSingle : g_borderMulti;
        // The item's place, its picture and its stored index are all the same number, the position
        // in the pattern table. The text beside the picture is the pattern's thickness.
        for (int i = 0; i < count; ++i)
            combo->InsertItem(i, QString::number(table[i].nThickness), i, i);
        combo->setProperty(kFilledFor, count);
    }
}

void CLedObjPropertyBaseDlg::FillBorderModeList()
{
    // The motions do not depend on the object, so a list that has items is left as it is.
    if (!m_comboBorderMode || m_comboBorderMode->count() > 0)
        return;
    const QSignalBlocker quiet(m_comboBorderMode);
    for (int textId : kAreaModeTexts)
        m_comboBorderMode->addItem(LoadStr(textId), BorderModeValue(textId));
}

void CLedObjPropertyBaseDlg::FillObjectLists()
{
    // Each of these skips a control the page does not have and a list that is already right, so
    // this can run on every load at little cost and without disturbing the current choice.
    FillEffectList();
    FillPatternLists();
    FillBorderModeList();
}

// ---- Fonts

QString CLedObjPropertyBaseDlg::SizeText(int lfHeight)
{
    return QString::number(FontHeightToPoints(lfHeight));
}

void CLedObjPropertyBaseDlg::FillSizeList(QComboBox* combo)
{
    // One above the first number to the last: "2" to "128".
    const int first = LoadStr(TextId::kFontSizeBelowFirst).toInt() + 1;
    // The items are added to what the combo already holds, so it should be passed in empty. A text
    // that is not a number reads as 0; an unreadable last number therefore gives no items.
    const int last = LoadStr(TextId::kFontSizeLast).toInt();
    for (int size = first; size <= last; ++size)
        combo->addItem(QString::number(size), size);
}

// The font is asked for again on every read and write, so the field follows the object now shown.
// With no font there is no value to show, and a write does nothing.
FieldValue<QString> CLedObjPropertyBaseDlg::FaceOf(FontMember font)
{
    // A face that is not installed is listed as it is and stays stored.
    return {[font]() -> std::optional<QString> {
                if (const LogFontRecord* f = font())
                    return f->lf.FaceName();
                return std::nullopt;
            },
            [font](const QString& face) {
                if (LogFontRecord* f = font())
                    f->lf.SetFaceName(face);
            }};
}

FieldValue<int> CLedObjPropertyBaseDlg::PointsOf(QComboBox* list, FontMember font)
{
    // The points of a stored height the list holds exactly, else -1: the item of a stored
    // height the list lacks stores nothing.
    QPointer<QComboBox> guard(list);
    return {[guard, font]() -> std::optional<int> {
                const LogFontRecord* f = font();
                if (!f)
                    return std::nullopt;
                // The conversion to points can round, so the height is converted back and has to
                // match exactly; otherwise a size near the stored one would be shown as if it were
                // stored. Heights of zero or above are left out too, since in a LOGFONT only a
                // negative height is the character height that point sizes describe.
                const int height = f->lf.lfHeight;
                const int points = FontHeightToPoints(height);
                const bool listed = height < 0 && PointsToFontHeight(points) == height && guard &&
                                    guard->findData(points) >= 0;
                return listed ? points : -1;
            },
            [font](const int& points) {
                // The -1 of an unlisted height stops here, so storing the page without a new
                // choice keeps the exact old height.
                if (LogFontRecord* f = font(); f && points > 0)
                    f->lf.lfHeight = PointsToFontHeight(points);
            }};
}

ShownInstead<int> CLedObjPropertyBaseDlg::StoredSize(FontMember font)
{
    // The value passed in is ignored, because for an unlisted height it is just -1. The text is
    // made from the height in the font itself, so the user sees the real size in points.
    return {[font](const int&) {
        const LogFontRecord* f = font();
        return f ? SizeText(f->lf.lfHeight) : QString();
    }};
}

// One check for several fonts: it shows the style of the first font and writes to all of them.
// Fonts that differ therefore become alike once the check is stored. If the first entry is null
// there is no value to show, though a write still reaches the others.
FieldValue<int> CLedObjPropertyBaseDlg::StyleOf(std::function<std::vector<LogFontRecord*>()> fonts,
                                                bool (*read)(const LOGFONTW&), void (*write)(LOGFONTW&, bool))
{
    return {[fonts, read]() -> std::optional<int> {
                const std::vector<LogFontRecord*> all = fonts();
                if (all.empty() || !all.front())
                    return std::nullopt;
                return read(all.front()->lf) ? 1 : 0;
            },
            [fonts, write](const int& on) {
                for (LogFontRecord* f : fonts())
                    if (f)
                        write(f->lf, on != 0);
            }};
}

// ---- Controls

void CLedObjPropertyBaseDlg::Notify(ObjectChange change)
{
    if (m_pObject)
        NotifyObjectChanged(m_pObject, change, this);
}

void CLedObjPropertyBaseDlg::Stored(After after)
{
    // The document is marked before any of the follow-up work, so those who are notified below
    // already find it modified.
    MarkDocumentModified();
    switch (after) {
    case After::Values: Notify(ObjectChange::Values); break;
    case After::Preview:
        RepaintPreview();
        Notify(ObjectChange::Values);
        break;
    case After::Border:
        if (tagBorderInfo* border = Border()) {
            // The sizes follow the kind, the pattern and the custom size just stored.
            border->m_nTileLength = border->GetTileLength();
            // m_nReserved1 carries the border's thickness. Both derived sizes have to be set
            // before BorderStored repaints and notifies, or the change would go out with the sizes
            // of the previous pattern.
            border->m_nReserved1 = border->GetThickness();
        }
        // The kind may just have changed, and with it the set of controls that apply.
        EnableBorderControls(BorderOn());
        BorderStored();
        break;
    case After::Position:
    case After::Size:
        // The preview window is moved to the new rectangle first. A changed size also needs the
        // content rendered anew, while a move leaves the content as it is.
        if (m_pArea && m_pArea->m_pPreviewWnd)
            m_pArea->m_pPreviewWnd->SyncAreaRect(false);
        if (after == After::Size)
            RepaintPreview();
        Notify(ObjectChange::Rect);
        break;
    }
}

void CLedObjPropertyBaseDlg::BeginControls()
{
    // The bindings go together with the pointers. A group the page does not build afterwards
    // leaves its pointers null, and the list and enabling functions skip such controls.
    m_pBinder->Clear();
    m_spinX = nullptr;
    m_spinY = nullptr;
    m_spinWidth = nullptr;
    m_spinHeight = nullptr;
    m_comboEffect = nullptr;
    m_comboSpeed = nullptr;
    m_editStay = nullptr;
    m_checkBorder = nullptr;
    m_groupBorderKind = nullptr;
    m_comboPatternA = nullptr;
    m_comboPatternB = nullptr;
    m_comboBorderColor = nullptr;
    m_editBorderPicture = nullptr;
    m_btnBorderPicture = nullptr;
    m_comboBorderSize = nullptr;
    m_comboBorderMode = nullptr;
    m_comboBorderSpeed = nullptr;
}

void CLedObjPropertyBaseDlg::BindName(QLineEdit* edit)
{
    // The screen tree renames the node as the name is typed. An empty name is refused: while the
    // edit is empty the object keeps its name, and an edit left empty shows the name again and
    // says why.
    m_pBinder->Text(edit, FieldMember([this] { return m_pObject ? &m_pObject->m_strName : nullptr; }))
        .WritesWhen([edit] { return !edit->text().trimmed().isEmpty(); })
        .Tag(After::Values);
    // Spaces alone count as empty, both here and in the write condition above.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        if (!m_pObject || !edit->text().trimmed().isEmpty())
            return;
        // The name is put back before the message is shown. A message box takes the focus, which
        // can make the edit emit editingFinished once more; with a name in it again, that second
        // call returns at once.
        m_pBinder->Load(edit);
        ShowMessage(this, LoadStr(TextId::kAreaNameEmpty));
    });
}

QGroupBox* CLedObjPropertyBaseDlg::BuildAreaGroup(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    SetTextId(group, TextId::kPageAreaGroup);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    label(TextId::kName, 0, 0);
    auto* name = new QLineEdit(group);
    name->setObjectName(QStringLiteral("name"));
    grid->addWidget(name, 0, 1, 1, 3);
    BindName(name);
    // The area is looked up on each access, so the spins go on working when the page is given
    // another object.
    auto area = [this] { return m_pArea; };
    // The rectangle spins take any value; the one rule of the area's rectangle holds the axis of
    // the changed spin (the length first, then the start) and the spins show the result.
    auto spin = [&](const char* name, int textId, int row, int column, int CLedAreaObj::*member,
                    bool horizontal, After after) {
        label(textId, row, column);
        auto* s = new QSpinBox(group);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(-kRectLimit, kRectLimit);
        s->setKeyboardTracking(false); // typed digits count once the edit is left or Return pressed
        grid->addWidget(s, row, column + 1);
        // An edit of one spin first stores its member and then has ClampRect correct that axis: a
        // new width can move x but leaves y and the height alone.
        m_pBinder->Int(s, FieldMember(area, member), -kRectLimit, kRectLimit)
            .Then([this, horizontal] { ClampRect(horizontal); })
            .Tag(after);
        return s;
    };
    // X and width share the horizontal axis, y and height the vertical one. The tag separates a
    // plain move from a change of size, which also renders the preview again.
    m_spinX = spin("x", TextId::kStartX, 1, 0, &CLedAreaObj::m_nX, true, After::Position);
    m_spinY = spin("y", TextId::kStartY, 1, 2, &CLedAreaObj::m_nY, false, After::Position);
    m_spinWidth = spin("width", TextId::kWidth, 2, 0, &CLedAreaObj::m_nWidth, true, After::Size);
    m_spinHeight = spin("height", TextId::kHeight, 2, 2, &CLedAreaObj::m_nHeight, false, After::Size);
    return group;
}

QGroupBox* CLedObjPropertyBaseDlg::BuildEffectGroup(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    SetTextId(group, TextId::kTextEffects);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    label(TextId::kDisplayMode, 0, 0);
    // The effect list stays empty here: its items depend on the object's series and model, so
    // FillObjectLists adds them. The speed list is the same for every object and is filled at
    // once.
    m_comboEffect = new QComboBox(group);
    m_comboEffect->setObjectName(QStringLiteral("effect"));
    grid->addWidget(m_comboEffect, 0, 1, 1, 2);
    label(TextId::kRunSpeed, 1, 0);
    m_comboSpeed = new QComboBox(group);
    m_comboSpeed->setObjectName(QStringLiteral("speed"));
    FillSpeedList(m_comboSpeed, CAreaChoices::kEffectSpeedFirst);
    grid->addWidget(m_comboSpeed, 1, 1, 1, 2);
    label(TextId::kStayTime, 2, 0);
    m_editStay = new QLineEdit(group);
    m_editStay->setObjectName(QStringLiteral("stay"));
    grid->addWidget(m_editStay, 2, 1);
    label(TextId::kPageSecondsUnit, 2, 2);

    // AreaEffects() gives a set of pointers to the effect values, and the argument picks one of
    // them. The set is fetched on each access, so no pointer into an earlier object is kept.
    auto effects = [this](int* EffectMembers::*member) {
        return FieldMember([this, member] { return AreaEffects().*member; });
    };
    m_pBinder->Combo(m_comboEffect, effects(&EffectMembers::effect))
        .Then([this] { OnEffectChosen(); })
        .Tag(After::Preview);
    // A stored speed that is not in the list is shown one higher, in line with the list's count
    // from 1. The sum is made in 64 bits, so even 2147483647 shows as 2147483648 and does not
    // overflow.
    m_pBinder
        ->Combo(m_comboSpeed, effects(&EffectMembers::speed),
                {[](const int& speed) { return QString::number(qint64(speed) + 1); }})
        .Tag(After::Preview);
    // A time outside 0-255 is refused with the range prompt; an empty edit is 0.
    QPointer<QLineEdit> stay(m_editStay);
    m_pBinder->Int(m_editStay, effects(&EffectMembers::stay), 0, 255)
        .OnEdit([stay] {
            if (stay && stay->text().isEmpty()) {
                // Setting the text from inside the edit's own handler would signal another edit;
                // the blocker prevents that.
                const QSignalBlocker quiet(stay);
                stay->setText(QStringLiteral("0"));
            }
        })
        .Tag(After::Preview);
    return group;
}

QGroupBox* CLedObjPropertyBaseDlg::BuildBorderGroup(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    SetTextId(group, TextId::kBorder);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
        return l;
    };
    m_checkBorder = new QCheckBox(group);
    m_checkBorder->setObjectName(QStringLiteral("border"));
    SetTextId(m_checkBorder, TextId::kPageMagicBorder);
    grid->addWidget(m_checkBorder, 0, 0, 1, 2);

    m_groupBorderKind = new QButtonGroup(group);
    const int kindTexts[] = {TextId::kPageBorderSingle, TextId::kPageBorderDouble, TextId::kPageBorderCustom};
    // The button ids double as the border kinds: they are compared with BORDER_CUSTOM and looked
    // up by BORDER_SINGLE. The order of kindTexts must therefore stay that of the kind constants.
    for (int kind = 0; kind < 3; ++kind) {
        auto* radio = new QRadioButton(group);
        radio->setObjectName(QStringLiteral("borderKind%1").arg(kind));
        SetTextId(radio, kindTexts[kind]);
        m_groupBorderKind->addButton(radio, kind);
        grid->addWidget(radio, kind + 1, 0);
    }
    m_comboPatternA = new CXTComboBoxColor(group);
    m_comboPatternA->setObjectName(QStringLiteral("patternA"));
    grid->addWidget(m_comboPatternA, 1, 1);
    m_comboPatternB = new CXTComboBoxColor(group);
    m_comboPatternB->setObjectName(QStringLiteral("patternB"));
    grid->addWidget(m_comboPatternB, 2, 1);

    auto* pictureRow = new QHBoxLayout;
    m_editBorderPicture = new QLineEdit(group);
    m_editBorderPicture->setObjectName(QStringLiteral("borderPicture"));
    // The path can be read but not typed; it changes through ChooseBorderPicture.
    m_editBorderPicture->setReadOnly(true);
    pictureRow->addWidget(m_editBorderPicture, 1);
    m_btnBorderPicture = new QToolButton(group);
    m_btnBorderPicture->setObjectName(QStringLiteral("borderPictureButton"));
    m_btnBorderPicture->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    m_btnBorderPicture->setText(QStringLiteral("…"));
    SetToolTipId(m_btnBorderPicture, TextId::kPageChooseBorderPicture);
    pictureRow->addWidget(m_btnBorderPicture);
    m_comboBorderSize = new QComboBox(group);
    m_comboBorderSize->setObjectName(QStringLiteral("borderSize"));
    for (int size = 0; size <= kMaxCustomBorderSize; ++size)
        m_comboBorderSize->addItem(QString::number(size + 4), size); // thickness = size + 4
    pictureRow->addWidget(m_comboBorderSize);
    grid->addLayout(pictureRow, 3, 1);

    label(TextId::kTextColor, 4, 0);
    m_comboBorderColor = new QComboBox(group);
    m_comboBorderColor->setObjectName(QStringLiteral("borderColor"));
    // The colour is kept in the item as an int, which is why the binding below reads the COLORREF
    // member as an int as well.
    for (const BorderColour& c : kBorderColours)
        m_comboBorderColor->addItem(Swatch(c.color), LoadStr(c.textId), int(c.color));
    grid->addWidget(m_comboBorderColor, 4, 1);
    label(TextId::kDisplayMode, 5, 0);
    m_comboBorderMode = new QComboBox(group);
    m_comboBorderMode->setObjectName(QStringLiteral("borderMode"));
    grid->addWidget(m_comboBorderMode, 5, 1);
    label(TextId::kRunSpeed, 6, 0);
    m_comboBorderSpeed = new QComboBox(group);
    m_comboBorderSpeed->setObjectName(QStringLiteral("borderSpeed"));
    FillSpeedList(m_comboBorderSpeed, CAreaChoices::kBorderSpeedFirst);
    grid->addWidget(m_comboBorderSpeed, 6, 1);

    auto border = [this] { return Border(); };
    // The text for a stored number that has no item. The custom size uses a shift of 4, like its
    // list, so a stored 20 would show as "24"; the border speed uses 0 and shows the stored number
    // itself.
    auto number = [](int shift) {
        return ShownInstead<int>{[shift](const int& v) { return QString::number(qint64(v) + shift); }};
    };
    // The write goes through StoreBorderOn because the flag is held in two places and some cards
    // refuse it.
    m_pBinder
        ->Check(m_checkBorder, FieldValue<int>{[this]() -> std::optional<int> {
                                                   const tagBorderInfo* b = Border();
                                                   if (!b)
                                                       return std::nullopt;
                                                   return m_pArea ? m_pArea->m_bBorder : b->m_bShow;
                                               },
                                               [this](const int& on) { StoreBorderOn(on); }})
        .Tag(After::Border);
    // The custom kind without a picture asks for one first; none chosen, the kind goes back to
    // the single-colour patterns.
    m_pBinder->Radio(m_groupBorderKind, FieldMember(border, &tagBorderInfo::m_nKind))
        .OnEdit([this] {
            // The chooser opens only when custom is picked and no picture is stored; switching
            // back to custom later reuses the old picture without asking.
            const tagBorderInfo* b = Border();
            if (b && m_groupBorderKind && m_groupBorderKind->checkedId() == BORDER_CUSTOM &&
                b->m_strPicture.isEmpty())
                ChooseBorderPicture();
        })
        .Tag(After::Border);
    m_pBinder->Combo(m_comboPatternA, FieldMember(border, &tagBorderInfo::m_nIndexSingle)).Tag(After::Border);
    m_pBinder->Combo(m_comboPatternB, FieldMember(border, &tagBorderInfo::m_nIndexMulti)).Tag(After::Border);
    m_pBinder->Text(m_editBorderPicture, FieldMember(border, &tagBorderInfo::m_strPicture))
        .Tag(After::Border);
    m_pBinder->Combo(m_comboBorderSize, FieldMember(border, &tagBorderInfo::m_nCustomSize), number(4))
        .Tag(After::Border);
    // A stored colour outside the three listed ones still gets an item of its own, with a swatch
    // and its RGB code. COLORREF 0xFF8000 has blue FF, green 80 and red 00, so it reads "#0080FF".
    m_pBinder
        ->Combo(m_comboBorderColor, FieldAs<int>(FieldMember(border, &tagBorderInfo::m_crColor)),
                {[](const int& c) { return ColorRefToQColor(COLORREF(c)).name(QColor::HexRgb).toUpper(); },
                 [](const int& c) { return Swatch(COLORREF(c)); }})
        .Tag(After::Border);
    m_pBinder->Combo(m_comboBorderMode, FieldMember(border, &tagBorderInfo::m_nMode), {ModeName})
        .Tag(After::Border);
    m_pBinder->Combo(m_comboBorderSpeed, FieldMember(border, &tagBorderInfo::m_nSpeed), number(0))
        .Tag(After::Border);
    connect(m_btnBorderPicture, &QToolButton::clicked, this, [this] {
        if (!m_pObject || !Border())
            return;
        ChooseBorderPicture();
        // The kind the radio buttons show (custom, when the picture was asked for by it).
        m_pBinder->Store(m_groupBorderKind);
    });
    return group;
}

bool CLedObjPropertyBaseDlg::OnInitDialog()
{
    CLedObjectPage::OnInitDialog();
    // The lists come before the values, because a value can be selected only once its item exists.
    // The border controls come after the load, since on cards without the border option they clear
    // the check that the load has just set.
    FillObjectLists();
    m_pBinder->Load();
    EnableBorderControls(BorderOn());
    return true;
}

void CLedObjPropertyBaseDlg::ExchangeObject(bool save)
{
    if (!m_pObject)
        return;
    if (save) {
        // Every control is read; a value the user did not change is stored as it was.
        if (!m_pBinder->Store())
            return;
        // The rectangle may have been stored too, and After::Border does not move the preview
        // window, so that is done here first. The border tag then brings the derived sizes, the
        // enabled controls, the repaint and the notification.
        if (m_pArea && m_pArea->m_pPreviewWnd)
            m_pArea->m_pPreviewWnd->SyncAreaRect(false);
        Stored(After::Border);
        return;
    }
    FillObjectLists();
    m_pBinder->Load();
    EnableBorderControls(BorderOn());
}

void CLedObjPropertyBaseDlg::ClampRect(bool horizontal)
{
    if (!m_pArea)
        return;
    // Without a screen the largest allowed screen size is the limit.
    const CLedScreenObj* screen = m_pArea->GetScreen();
    const int b = m_pArea->GetProgramBorder();
    // The one rule of the area's rectangle: the length first, then the start.
    if (horizontal) {
        // The clamp works directly on the area's members and may change both, so both spins of the
        // axis are loaded again, not just the one that was edited.
        CAreaGeometry::ClampSpan(m_pArea->m_nX, m_pArea->m_nWidth,
                                 CAreaGeometry::BoundedWidth(screen ? screen->m_nWidth : kMaxScreenWidth), b);
        m_pBinder->Load(m_spinX);
        m_pBinder->Load(m_spinWidth);
    } else {
        CAreaGeometry::ClampSpan(m_pArea->m_nY, m_pArea->m_nHeight,
                                 CAreaGeometry::BoundedHeight(screen ? screen->m_nHeight : kMaxScreenHeight),
                                 b);
        m_pBinder->Load(m_spinY);
        m_pBinder->Load(m_spinHeight);
    }
}

// With fromObject the spins show the area's rectangle; otherwise their values are stored into it.
void CLedObjPropertyBaseDlg::ExchangeRect(bool fromObject)
{
    if (!m_pArea)
        return;
    for (QSpinBox* spin : {m_spinX, m_spinY, m_spinWidth, m_spinHeight}) {
        if (fromObject)
            m_pBinder->Load(spin);
        else
            m_pBinder->Store(spin); // as an edit of the spin: held under the clamps, the window follows
    }
}

void CLedObjPropertyBaseDlg::RepaintPreview()
{
    IAreaPreviewWindow* window = m_pArea ? m_pArea->m_pPreviewWnd : nullptr;
    if (!window)
        return;
    // While a preview is playing, it is stopped and started again so that it runs with the new
    // values. Otherwise rendering the content once is enough.
    if (CLedAreaPropertyGrid::IsPreviewing()) {
        window->StopPlay(1);
        window->StartPlay(1);
        window->Invalidate();
    } else {
        window->RefreshContent(); // renders the content again and repaints the window
    }
}

// ---- Border

tagBorderInfo* CLedObjPropertyBaseDlg::Border() const
{
    // Only an area has a border here; for a program or a screen the result is null, and the border
    // controls then have nothing to read or write.
    return m_pArea ? &m_pArea->m_border : nullptr;
}

bool CLedObjPropertyBaseDlg::BorderOn() const
{
    const tagBorderInfo* border = Border();
    if (!border)
        return false;
    return (m_pArea ? m_pArea->m_bBorder : border->m_bShow) != 0;
}

void CLedObjPropertyBaseDlg::StoreBorderOn(int on)
{
    // Off series 2 the check shows off and cannot be used: the stored flag stays.
    if (!m_pArea || !BorderCheckAllowed())
        return;
    // The area's own flag and the one in its border record are kept equal. BorderOn reads the
    // area's flag, so setting just one would let the two disagree.
    m_pArea->m_bBorder = on;
    m_pArea->m_border.m_bShow = on;
}

bool CLedObjPropertyBaseDlg::BorderCheckAllowed() const
{
    // The border can be switched on only for an area on a K6 card. With no area the answer is no.
    return m_pArea && m_pArea->GetCardSeries() == CARD_SERIES_K6;
}

void CLedObjPropertyBaseDlg::BorderStored()
{
    RepaintPreview();
    Notify(ObjectChange::Values);
}

void CLedObjPropertyBaseDlg::EnableBorderControls(bool enable)
{
    const bool allowed = BorderCheckAllowed();
    if (m_checkBorder) {
        m_checkBorder->setEnabled(allowed);
        // The check is cleared for display only. Its signal is blocked so that showing a page does
        // not count as an edit and mark the document modified.
        if (!allowed) {
            const QSignalBlocker quiet(m_checkBorder);
            m_checkBorder->setChecked(false);
        }
    }
    // Both conditions are needed: an area can keep a stored border flag although its card does not
    // allow the border, and its controls stay off then.
    EnableBorderParts(enable && allowed);
}

void CLedObjPropertyBaseDlg::EnableBorderParts(bool on)
{
    // Everything is set to the same state first, and then the controls that the current kind does
    // not use are switched off. The second step only disables, so it cannot bring a control back
    // when the border is off.
    if (m_groupBorderKind)
        for (QAbstractButton* b : m_groupBorderKind->buttons())
            b->setEnabled(on);
    const std::initializer_list<QWidget*> all = {m_comboPatternA,    m_comboPatternB,     m_comboBorderColor,
                                                 m_btnBorderPicture, m_editBorderPicture, m_comboBorderMode,
                                                 m_comboBorderSpeed, m_comboBorderSize};
    for (QWidget* w : all)
        if (w)
            w->setEnabled(on);
    // By kind: what the kind does not use is off.
    const std::initializer_list<QWidget*> single = {m_comboPatternB, m_btnBorderPicture, m_editBorderPicture,
                                                    m_comboBorderSize};
    const std::initializer_list<QWidget*> multi = {m_comboPatternA, m_comboBorderColor, m_btnBorderPicture,
                                                   m_editBorderPicture, m_comboBorderSize};
    const std::initializer_list<QWidget*> custom = {m_comboPatternA, m_comboPatternB, m_comboBorderColor};
    // An initializer_list only refers to its elements and does not own them. The named lists above
    // live until the function ends, so assigning one of them is valid; assigning a braced list in
    // the switch would leave this one dangling.
    std::initializer_list<QWidget*> off;
    const tagBorderInfo* border = Border();
    // With no border the kind counts as -1, and nothing more is switched off.
    switch (border ? border->m_nKind : -1) {
    case BORDER_SINGLE: off = single; break;
    case BORDER_MULTI: off = multi; break;
    case BORDER_CUSTOM: off = custom; break;
    default: break;
    }
    for (QWidget* w : off)
        if (w)
            w->setEnabled(false);
}

// This changes the picture path and the controls but does not mark the document or notify anyone.
// The click handler completes the change by storing the kind afterwards.
void CLedObjPropertyBaseDlg::ChooseBorderPicture()
{
    tagBorderInfo* border = Border();
    if (!m_pObject || !border)
        return;
    IAreaContentEditors* editors = GetAreaContentEditors();
    // With no editors registered the path is empty, which is handled just like a cancelled dialog.
    const QString path = editors ? editors->ChooseFile(LoadStr(TextId::kPageChooseBorderPicture),
                                                       QStringLiteral("(*.bmp *.png *.jpg)"), DocumentDir())
                                 : QString();
    // Cancelling keeps a picture chosen earlier, and the border then stays custom. The path is
    // written straight to the object, so the edit has to be loaded to show it.
    if (!path.isEmpty()) {
        border->m_strPicture = path;
        m_pBinder->Load(m_editBorderPicture);
    }
    if (border->m_strPicture.isEmpty() && m_groupBorderKind) {
        // No picture: the border goes back to the single-colour patterns.
        if (QAbstractButton* single = m_groupBorderKind->button(BORDER_SINGLE)) {
            // Only the radio button moves here; the kind in the object is not written. The click
            // handler then stores whatever kind the buttons show.
            const QSignalBlocker quiet(single);
            single->setChecked(true);
        }
    }
}
