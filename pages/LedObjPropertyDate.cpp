/*
 * Builds the page of a date and time area and ties its controls to the selected object. TakeObject
 * sets the pointer, and the accessors made in BuildControls read it at each use, so they follow
 * the selection and give null when there is no date object. Date, weekday and time come from one
 * table and share one font, while the fixed text has a font of its own. UpdateParts lets the
 * object work out the rectangles of its parts again.
 */
#include "pages/LedObjPropertyDate.h"

#include "forms/LedWidgetText.h"
#include "model/LedDateObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Loads the texts of the ids from first to last, both included, in the order of the ids. The
// callers name only the ends of a range, so the ids between must be consecutive and hold nothing
// else: an id added in the middle becomes an entry and shifts those after it. With first above
// last the list is empty.
QStringList Texts(int first, int last)
{
    QStringList out;
    for (int id = first; id <= last; ++id)
        out << LoadStr(id);
    return out;
}

} // namespace

CLedObjPropertyDate::CLedObjPropertyDate(QWidget* parent) : CLedObjPropertyPartsDlg(parent, false)
{}

// Another kind of object leaves the pointer null, and the accessors below then give null too.
bool CLedObjPropertyDate::TakeObject(CObjHolder* object)
{
    m_pDate = dynamic_cast<CLedDateObj*>(object);
    return m_pDate != nullptr;
}

void CLedObjPropertyDate::UpdateParts()
{
    if (m_pDate)
        m_pDate->UpdatePartRects();
}

void CLedObjPropertyDate::BuildControls(QWidget* body)
{
    BeginPartControls();
    auto* outer = new QVBoxLayout(body);
    outer->addWidget(BuildAreaGroup(body));

    auto* group = new QGroupBox(body);
    SetTextId(group, TextId::kAreaKindDate);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    // The field is copied into the inner accessor, which outlives this method; the date object is
    // looked up at each call.
    auto member = [this](int CLedDateObj::*field) {
        return [this, field]() -> int* { return m_pDate ? &(m_pDate->*field) : nullptr; };
    };
    // The same for font records: a pointer to member chooses between the font of the three parts
    // and that of the fixed text.
    auto font = [this](LogFontRecord CLedDateObj::*field) {
        return [this, field]() -> LogFontRecord* { return m_pDate ? &(m_pDate->*field) : nullptr; };
    };

    auto* lines = new QHBoxLayout;
    AddLines(group, lines, member(&CLedDateObj::m_bMultiLine));
    lines->addStretch(1);
    grid->addLayout(lines, 0, 0, 1, 4);

    // The three parts: shown, format, colour. The checks do not switch their lists off.
    struct Part
    {
        const char* name;
        int textId;
        int CLedDateObj::*shown;
        int CLedDateObj::*format;
        int CLedDateObj::*color;
        QStringList formats;
    };
    // Each entry gives one row, and its name completes three object names: "Week" gives
    // "showWeek", "formatWeek" and "colorWeek". The formats are loaded while the table is built.
    const Part parts[] = {
        {"Date", TextId::kDateShowDate, &CLedDateObj::m_bShowDate, &CLedDateObj::m_nDateFormat,
         &CLedDateObj::m_nDateColor,
         Texts(TextId::kDateFormatLongYearChinese, TextId::kDateFormatMonthDayChinese)},
        {"Week", TextId::kDateShowWeek, &CLedDateObj::m_bShowWeek, &CLedDateObj::m_nWeekFormat,
         &CLedDateObj::m_nWeekColor, Texts(TextId::kDateWeekFormatXingqi, TextId::kDateWeekFormatZhou)},
        {"Time", TextId::kDateShowTime, &CLedDateObj::m_bShowTime, &CLedDateObj::m_nTimeFormat,
         &CLedDateObj::m_nTimeColor, Texts(TextId::kTimeFormatChineseSeconds, TextId::kTimeFormatMinutes)},
    };
    // Row 0 holds the choice of one or several lines, so the parts take rows 1 to 3 and the shared
    // font starts at row 4.
    int row = 1;
    for (const Part& p : parts) {
        const QByteArray show = "show" + QByteArray(p.name);
        const QByteArray format = "format" + QByteArray(p.name);
        const QByteArray color = "color" + QByteArray(p.name);
        grid->addWidget(AddCheck(group, show.constData(), p.textId, member(p.shown)), row, 0);
        grid->addWidget(AddIndexList(group, format.constData(), p.formats, member(p.format)), row, 1);
        label(TextId::kTextColor, row, 2);
        grid->addWidget(AddColor(group, color.constData(), member(p.color)), row, 3);
        ++row;
    }
    label(TextId::kTextFont, row, 0);
    // One face and one size serve all three parts, as both lists edit m_lfDate.
    grid->addWidget(AddFace(group, "partsFace", font(&CLedDateObj::m_lfDate)), row, 1, 1, 3);
    ++row;
    label(TextId::kPageFontSize, row, 0);
    grid->addWidget(AddSize(group, "partsSize", font(&CLedDateObj::m_lfDate)), row, 1);
    ++row;
    // Shown from the fixed text's font, as the two fonts are styled together.
    grid->addLayout(
        AddStyles(group,
                  [this] {
                      if (!m_pDate)
                          return std::vector<LogFontRecord*>{};
                      // The order counts: the first font decides what the checks show, and a
                      // change goes into both. With a bold fixed text and a plain date the bold
                      // check is on, and clearing it makes both plain.
                      return std::vector<LogFontRecord*>{&m_pDate->m_lfFixedText, &m_pDate->m_lfDate};
                  }),
        row, 0, 1, 4);
    ++row;

    QCheckBox* fixed =
        AddCheck(group, "fixedText", TextId::kDateFixedText, member(&CLedDateObj::m_bFixedText));
    grid->addWidget(fixed, row, 0);
    QLineEdit* text =
        AddText(group, "text", [this]() -> QString* { return m_pDate ? &m_pDate->m_strFixedText : nullptr; });
    grid->addWidget(text, row, 1, 1, 3);
    ++row;
    label(TextId::kTextFont, row, 0);
    QComboBox* face = AddFace(group, "textFace", font(&CLedDateObj::m_lfFixedText));
    grid->addWidget(face, row, 1, 1, 3);
    ++row;
    label(TextId::kPageFontSize, row, 0);
    QComboBox* size = AddSize(group, "textSize", font(&CLedDateObj::m_lfFixedText));
    grid->addWidget(size, row, 1);
    label(TextId::kTextColor, row, 2);
    QComboBox* color = AddColor(group, "textColor", member(&CLedDateObj::m_nFixedTextColor));
    grid->addWidget(color, row, 3);
    ++row;
    // Must follow AddStyles, because the style checks are found by the object names they have in
    // this group, and must follow the lists above, whose pointers it takes.
    EnableWith(fixed, {text, face, size, color, group->findChild<QCheckBox*>(QStringLiteral("bold")),
                       group->findChild<QCheckBox*>(QStringLiteral("italic")),
                       group->findChild<QCheckBox*>(QStringLiteral("underline"))});
    // The offset ends the group in row 10; the four accessors are for its on flag, sign, hours and
    // minutes, in that order.
    grid->addLayout(AddOffset(group, member(&CLedDateObj::m_bTimeDiff), member(&CLedDateObj::m_nTimeDiffSign),
                              member(&CLedDateObj::m_nTimeDiffHours),
                              member(&CLedDateObj::m_nTimeDiffMinutes)),
                    row, 0, 1, 4);
    // The columns with the lists take the spare width; the columns with checks and labels keep the
    // width they need.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addWidget(group);
    outer->addWidget(BuildBorderGroup(body));
    outer->addStretch(1);
}
