/*
 * Builds the controls of the analogue clock page and ties them to values of the selected clock.
 * TakeObject sets the one pointer the page's accessors share. BuildControls makes those accessors,
 * which look the pointer up at each call, and hands them to the helpers of the base pages, so the
 * same controls can serve one clock after another. The two move buttons go another way: OnMoveText
 * changes the clock directly, then marks the document and sends the notification itself.
 */
#include "pages/LedObjPropertyClock.h"

#include "forms/LedWidgetText.h"
#include "model/DocumentModified.h"
#include "model/LedClockObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CLedObjPropertyClock::CLedObjPropertyClock(QWidget* parent) : CLedObjPropertyPartsDlg(parent, false)
{}

// The cast gives null for an object of another kind and for a null object, so the pointer of an
// earlier clock is never kept: the page holds either the object just passed or nothing.
bool CLedObjPropertyClock::TakeObject(CObjHolder* object)
{
    m_pClock = dynamic_cast<CLedClockObj*>(object);
    return m_pClock != nullptr;
}

void CLedObjPropertyClock::BuildControls(QWidget* body)
{
    // Has to stay the first step: a language switch makes the controls again, and the fields of
    // the earlier ones must be forgotten before new ones are bound.
    BeginPartControls();
    auto* outer = new QVBoxLayout(body);
    outer->addWidget(BuildAreaGroup(body));

    auto* group = new QGroupBox(body);
    SetTextId(group, TextId::kAreaKindClock);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    // Turns a pointer to member into an accessor for the helpers. The field is captured by value
    // because the accessor is used after this method has returned, and m_pClock is read at each
    // call, so a change of clock needs no new binding. Without a clock the result is null.
    auto member = [this](int CLedClockObj::*field) {
        return [this, field]() -> int* { return m_pClock ? &(m_pClock->*field) : nullptr; };
    };
    // The entries run from "0" to "31", so an entry's position equals the number it shows: "5" is
    // at index 5. Leaving out the 0 or starting elsewhere would break that match.
    QStringList pixels;
    for (int i = 0; i < 32; ++i)
        pixels << QString::number(i);
    // These are plain strings read while the page is built, in the language of that moment; unlike
    // the labels they carry no text id.
    const QStringList shapes{LoadStr(TextId::kShapeRound), LoadStr(TextId::kShapeSquare),
                             LoadStr(TextId::kShapeNumeral)};

    // The marks: radius, colour, shape; the hands: width, colour.
    struct Row
    {
        const char* name;
        int textId;
        int CLedClockObj::*size;
        int CLedClockObj::*color;
        int CLedClockObj::*shape; // null for a hand
        int CLedClockObj::*fill = nullptr;
    };
    // One entry is one grid row. The first three are marks and have a shape, the last three are
    // hands and have none. The names become the stems of the controls' object names; "secondPoint"
    // goes with the m_nMinutePoint members.
    const Row rows[] = {
        {"hourPoint", TextId::kClockHourPointRadius, &CLedClockObj::m_nHourPointRadius,
         &CLedClockObj::m_nHourPointColor, &CLedClockObj::m_nHourPointShape},
        {"quarterPoint", TextId::kClockQuarterPointRadius, &CLedClockObj::m_nQuarterPointRadius,
         &CLedClockObj::m_nQuarterPointColor, &CLedClockObj::m_nQuarterPointShape},
        {"secondPoint", TextId::kPageSecondPointRadius, &CLedClockObj::m_nMinutePointRadius,
         &CLedClockObj::m_nMinutePointColor, &CLedClockObj::m_nMinutePointShape},
        {"hourHand", TextId::kClockHourHandWidth, &CLedClockObj::m_nHourHandWidth,
         &CLedClockObj::m_nHourHandColor, nullptr, &CLedClockObj::m_nHourHandFill},
        {"minuteHand", TextId::kClockMinuteHandWidth, &CLedClockObj::m_nMinuteHandWidth,
         &CLedClockObj::m_nMinuteHandColor, nullptr, &CLedClockObj::m_nMinuteHandFill},
        {"secondHand", TextId::kClockSecondHandWidth, &CLedClockObj::m_nSecondHandWidth,
         &CLedClockObj::m_nSecondHandColor, nullptr},
    };
    int row = 0;
    for (const Row& r : rows) {
        // The stem is joined with a suffix, so "hourHand" gives "hourHandSize", "hourHandColor"
        // and "hourHandFill". The joined text lives only until the end of its statement.
        const QByteArray name(r.name);
        label(r.textId, row, 0);
        grid->addWidget(AddIndexList(group, (name + "Size").constData(), pixels, member(r.size)), row, 1);
        grid->addWidget(AddColor(group, (name + "Color").constData(), member(r.color)), row, 2);
        // Shape and fill share column 3, which works because no entry of the table has both. The
        // second hand has neither, so its column 3 stays empty.
        if (r.shape)
            grid->addWidget(AddIndexList(group, (name + "Shape").constData(), shapes, member(r.shape)), row,
                            3);
        if (r.fill) {
            // The fill inside the hand's outline, which may also be black.
            auto* fill = new QHBoxLayout;
            auto* fillLabel = new QLabel(group);
            SetTextId(fillLabel, TextId::kClockPageFill);
            fill->addWidget(fillLabel);
            fill->addWidget(AddColor(group, (name + "Fill").constData(), member(r.fill), true), 1);
            grid->addLayout(fill, row, 3);
        }
        ++row;
    }

    // Face, size and style of the fixed text all reach the same font record. Its colour is a
    // member of the clock, not of the font.
    auto font = [this]() -> LogFontRecord* { return m_pClock ? &m_pClock->m_fontBackText : nullptr; };
    // The check is made here, but EnableWith is called for it only further down, when the controls
    // it governs exist. With six rows above, this is grid row 6.
    QCheckBox* fixed =
        AddCheck(group, "fixedText", TextId::kDateFixedText, member(&CLedClockObj::m_bShowBackText));
    grid->addWidget(fixed, row, 0);
    QLineEdit* text = AddText(group, "text",
                              [this]() -> QString* { return m_pClock ? &m_pClock->m_strBackText : nullptr; });
    grid->addWidget(text, row, 1, 1, 2);
    auto* moves = new QHBoxLayout;
    auto* up = new QToolButton(group);
    up->setObjectName(QStringLiteral("textUp"));
    up->setArrowType(Qt::UpArrow);
    SetToolTipId(up, TextId::kBackTextUp);
    auto* down = new QToolButton(group);
    down->setObjectName(QStringLiteral("textDown"));
    down->setArrowType(Qt::DownArrow);
    SetToolTipId(down, TextId::kBackTextDown);
    moves->addWidget(up);
    moves->addWidget(down);
    grid->addLayout(moves, row, 3);
    ++row;
    label(TextId::kTextFont, row, 0);
    QComboBox* face = AddFace(group, "textFace", font);
    grid->addWidget(face, row, 1, 1, 3);
    ++row;
    label(TextId::kPageFontSize, row, 0);
    QComboBox* size = AddSize(group, "textSize", font);
    grid->addWidget(size, row, 1);
    QComboBox* color = AddColor(group, "textColor", member(&CLedClockObj::m_nBackTextColor));
    grid->addWidget(color, row, 2);
    ++row;
    // An empty list stands for no clock, so the style checks are never given the address of a font
    // inside a null object.
    grid->addLayout(AddStyles(group,
                              [this] {
                                  if (!m_pClock)
                                      return std::vector<LogFontRecord*>{};
                                  return std::vector<LogFontRecord*>{&m_pClock->m_fontBackText};
                              }),
                    row, 0, 1, 4);
    ++row;

    // The date and weekday lines under the centre: shown or not, face, size, colour and bold.
    // Only "粗体" writes a style into their fonts, so italic and underline set in the grid stay.
    struct Line
    {
        const char* name;
        int textId;
        int CLedClockObj::*shown;
        LogFontRecord CLedClockObj::*font;
        int CLedClockObj::*color;
    };
    const Line lines[] = {
        {"date", TextId::kClockDate, &CLedClockObj::m_bShowDate, &CLedClockObj::m_fontDate,
         &CLedClockObj::m_nDateColor},
        {"week", TextId::kClockWeek, &CLedClockObj::m_bShowWeek, &CLedClockObj::m_fontWeek,
         &CLedClockObj::m_nWeekColor},
    };
    for (const Line& l : lines) {
        const QByteArray name(l.name);
        // Copies the pointer to member out of the loop's entry, as the table is a local array and
        // is gone when the binder calls this later. Capturing the entry by reference would leave
        // it dangling.
        const FontMember lineFont = [this, f = l.font]() -> LogFontRecord* {
            return m_pClock ? &(m_pClock->*f) : nullptr;
        };
        QCheckBox* shown = AddCheck(group, l.name, l.textId, member(l.shown));
        grid->addWidget(shown, row, 0);
        QComboBox* lineFace = AddFace(group, (name + "Face").constData(), lineFont);
        grid->addWidget(lineFace, row, 1);
        QComboBox* lineSize = AddSize(group, (name + "Size").constData(), lineFont);
        grid->addWidget(lineSize, row, 2);
        auto* tail = new QHBoxLayout;
        QComboBox* lineColor = AddColor(group, (name + "Color").constData(), member(l.color));
        tail->addWidget(lineColor, 1);
        QCheckBox* bold = AddBold(group, (name + "Bold").constData(), lineFont);
        tail->addWidget(bold);
        grid->addLayout(tail, row, 3);
        // Each line's check governs its own four controls: switching off the date leaves the
        // weekday's controls as they are.
        EnableWith(shown, {lineFace, lineSize, lineColor, bold});
        ++row;
    }

    // The three style checks are looked up by object name, so this must come after AddStyles has
    // put them into the group. The names are compared whole: "dateBold" and "weekBold" are not
    // found as "bold".
    EnableWith(fixed,
               {text, face, size, color, up, down, group->findChild<QCheckBox*>(QStringLiteral("bold")),
                group->findChild<QCheckBox*>(QStringLiteral("italic")),
                group->findChild<QCheckBox*>(QStringLiteral("underline"))});
    // Row 12 after the six marks and hands, the four rows of the fixed text and the two lines.
    // Another line in the table moves it down by itself, since the row is counted and not written
    // out.
    grid->addLayout(AddOffset(group, member(&CLedClockObj::m_bTimeOffset),
                              member(&CLedClockObj::m_nOffsetSign), member(&CLedClockObj::m_nOffsetHours),
                              member(&CLedClockObj::m_nOffsetMinutes)),
                    row, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    connect(up, &QToolButton::clicked, this, [this] { OnMoveText(true); });
    connect(down, &QToolButton::clicked, this, [this] { OnMoveText(false); });
    outer->addWidget(group);
    outer->addWidget(BuildBorderGroup(body));
    outer->addStretch(1);
}

// Makes a check bound to the weight of one font. The font is looked up through the accessor at
// each read and write, so the check follows the selected clock. The name is copied into a QString
// at once, so the caller may pass a temporary.
QCheckBox* CLedObjPropertyClock::AddBold(QWidget* parent, const char* name, FontMember font)
{
    auto* check = new QCheckBox(parent);
    check->setObjectName(QString::fromLatin1(name));
    SetTextId(check, TextId::kPageBold);
    // A change writes the weight alone.
    Binder()
        .Check(check, StyleOf([font] { return std::vector<LogFontRecord*>{font()}; },
                              [](const LOGFONTW& lf) { return lf.lfWeight == 700; },
                              [](LOGFONTW& lf, bool on) { lf.lfWeight = on ? 700 : 400; }))
        .Tag(After::Preview);
    return check;
}

// MoveText reports nothing back, so the text's Y before and after is compared. If it stayed, say
// at 10 before and 10 after, the method ends there and the document is not marked as modified for
// a click without effect.
void CLedObjPropertyClock::OnMoveText(bool up)
{
    if (!m_pClock)
        return;
    const int before = m_pClock->m_nTextY;
    m_pClock->MoveText(up); // moves inside the area and renders the window again
    if (m_pClock->m_nTextY == before)
        return;
    // Stored is not used here because the window has already been rendered by MoveText; what
    // remains is the modified flag and the notification for the property grid.
    MarkDocumentModified();
    Notify(ObjectChange::Values);
}
