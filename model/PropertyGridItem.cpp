/*
 * Implements one node of the property grid: a typed value, its text form and its child items. A
 * value lives either in the item or in a variable bound to it, and the typed getters and setters
 * choose between the two. Text typed by the user enters through SetValue, which parses it by kind
 * and hands the result to a typed setter; GetValue goes the other way. Setters end in Changed,
 * which reports to the grid if the item belongs to one. Adding, removing or moving children
 * reports a change of the whole content instead.
 */
#include "model/PropertyGridItem.h"

#include "model/PropertyGrid.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <climits>

CPropertyGridItem::CPropertyGridItem(Kind kind, int id, const QString& caption)
    : m_kind(kind), m_nId(id), m_strCaption(caption)
{}

CPropertyGridItem::~CPropertyGridItem() = default;

void CPropertyGridItem::SetCaption(const QString& caption)
{
    m_strCaption = caption;
    Changed();
}

// The item keeps the bare pointer and does not own the variable, which must outlive the item or
// its last use. Binding does not notify the grid, and a value set earlier in the item is hidden
// from then on, not copied across. The other Bind methods work alike.
void CPropertyGridItem::BindInt(int* member)
{
    m_pInt = member;
}
void CPropertyGridItem::BindString(QString* member)
{
    m_pString = member;
}
void CPropertyGridItem::BindColor(COLORREF* member)
{
    m_pColor = member;
}
void CPropertyGridItem::BindDateTime(COleDateTime* member)
{
    m_pDateTime = member;
}
void CPropertyGridItem::BindFont(LogFontRecord* member)
{
    m_pFont = member;
}

bool CPropertyGridItem::IsBound() const
{
    return m_pInt || m_pString || m_pColor || m_pDateTime || m_pFont;
}

// The first option with the value wins. A value that no option has is shown as its number, so
// unexpected data stays visible.
QString CPropertyGridItem::OptionCaption(int value) const
{
    for (const Option& o : m_options) {
        if (o.value == value)
            return o.caption;
    }
    return QString::number(value);
}

QString CPropertyGridItem::GetValue() const
{
    switch (m_kind) {
    case kindCategory: return QString();
    case kindText:
    case kindButton: return m_pString ? *m_pString : m_strValue;
    case kindNumber:
    case kindSlider: return QString::number(GetIntValue());
    case kindPicture: return m_strValue;
    case kindChoice:
    case kindOption: return OptionCaption(GetIntValue());
    case kindBool: return LoadStr(GetIntValue() ? TextId::kGridYes : TextId::kGridNo);
    case kindColor: return ColorRefToQColor(GetColorValue()).name().toUpper();
    case kindDateTime: {
        const COleDateTime value = GetDateTimeValue();
        // Without a format, the locale's short form is used and a value that is not valid shows as
        // blank.
        if (m_strValueFormat.isEmpty())
            return value.m_status == COleDateTime::valid
                       ? QLocale().toString(value.ToQDateTime(), QLocale::ShortFormat)
                       : QString();
        return value.Format(m_strValueFormat);
    }
    case kindFont: {
        const LogFontRecord f = GetFontValue();
        // A LOGFONT height is negative when it means character height, so -16 is shown as 16.
        return QStringLiteral("%1, %2").arg(f.lf.FaceName()).arg(qAbs(f.lf.lfHeight));
    }
    }
    return QString();
}

namespace {

// Reads a date-time typed after a strftime-like format; components the format does
// not name keep the values of `base`.
bool ParseDateTime(const QString& text, const QString& format, const COleDateTime& base, COleDateTime& out)
{
    // Starting from the base is what keeps unnamed components. With format "%H:%M" and text
    // "7:05", hour and minute become 7 and 5, while the date and the seconds stay.
    int y = base.GetYear(), mo = base.GetMonth(), d = base.GetDay();
    int h = base.GetHour(), mi = base.GetMinute(), s = base.GetSecond();
    int pos = 0;
    // Takes up to maxDigits digits from pos and stops early at the first other character, so
    // one-digit months and hours are accepted. With no digit at all, value stays untouched and the
    // parse fails.
    auto readNumber = [&](int maxDigits, int& value) {
        int digits = 0;
        int v = 0;
        while (digits < maxDigits && pos < text.size() && text.at(pos).isDigit()) {
            v = v * 10 + text.at(pos).digitValue();
            ++pos;
            ++digits;
        }
        if (digits == 0)
            return false;
        value = v;
        return true;
    };
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size()) {
            const QChar f = format.at(++i);
            bool ok = true;
            switch (f.unicode()) {
            case 'Y': ok = readNumber(4, y); break;
            case 'y':
                ok = readNumber(2, y);
                // Two-digit years count from 2000, so 24 becomes 2024. After a failed read the sum
                // does not matter, since the parse returns false before using it.
                y += 2000;
                break;
            case 'm': ok = readNumber(2, mo); break;
            case 'd': ok = readNumber(2, d); break;
            case 'H': ok = readNumber(2, h); break;
            case 'M': ok = readNumber(2, mi); break;
            case 'S': ok = readNumber(2, s); break;
            case '%':
                ok = pos < text.size() && text.at(pos) == u'%';
                ++pos;
                break;
            default: ok = false;
            }
            if (!ok)
                return false;
        } else {
            // Any other format character, spaces included, must appear in the text exactly.
            if (pos >= text.size() || text.at(pos) != c)
                return false;
            ++pos;
        }
    }
    // Leftover text fails the parse, as do impossible values such as 31 February or hour 24. The
    // result is written only after these checks, so a failure leaves it alone.
    if (pos != text.size() || !QDate(y, mo, d).isValid() || !QTime(h, mi, s).isValid())
        return false;
    out = COleDateTime(y, mo, d, h, mi, s);
    return true;
}

} // namespace

// Returns false when the text is refused, and the value then stays as it was. The read-only flag
// is checked here and not in the typed setters, so program code can still update a read-only item.
bool CPropertyGridItem::SetValue(const QString& text)
{
    if (m_bReadOnly)
        return false;
    switch (m_kind) {
    case kindCategory:
    case kindFont:
    case kindPicture: return false;
    case kindText:
    case kindButton:
        // Trimming serves this test only; accepted text is stored with its outer spaces.
        if (m_bRefuseEmpty && text.trimmed().isEmpty())
            return false;
        SetStringValue(text);
        return true;
    case kindNumber:
    case kindSlider: {
        bool ok = false;
        int v = text.trimmed().toInt(&ok);
        if (!ok)
            return false;
        // Out-of-range numbers are corrected, not refused: with a range of 0 to 255, 300 is stored
        // as 255 and the call succeeds. Text too large for an int has already failed in toInt. A
        // slider without a range is held between 0 and kSliderMax.
        if (m_bRange)
            v = std::clamp(v, m_nMin, m_nMax);
        else if (m_kind == kindSlider)
            v = std::clamp(v, 0, kSliderMax);
        SetIntValue(v);
        return true;
    }
    case kindChoice:
    case kindOption:
        // The caption must match exactly, case and spaces included, and the first match wins. The
        // bare number shown for an unknown value is not accepted back unless it is also a caption.
        for (const Option& o : m_options) {
            if (o.caption == text) {
                SetIntValue(o.value);
                return true;
            }
        }
        return false;
    case kindBool: {
        // The words of the interface language, as the grid shows them, or true/false and 1/0.
        const QString t = text.trimmed();
        if (t == LoadStr(TextId::kGridYes) || t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1")
            SetIntValue(1);
        else if (t == LoadStr(TextId::kGridNo) || t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0")
            SetIntValue(0);
        else
            return false;
        return true;
    }
    case kindColor: {
        const QColor c = QColor::fromString(text.trimmed());
        if (!c.isValid())
            return false;
        SetColorValue(QColorToColorRef(c));
        return true;
    }
    case kindDateTime: {
        if (m_strValueFormat.isEmpty()) {
            const QDateTime typed = QLocale().toDateTime(text.trimmed(), QLocale::ShortFormat);
            if (!typed.isValid())
                return false;
            SetDateTimeValue(COleDateTime::FromQDateTime(typed));
            return true;
        }
        const QString fmt = m_strValueFormat;
        COleDateTime dt;
        // The current value is the base, so parts that the format does not show survive the edit.
        if (!ParseDateTime(text, fmt, GetDateTimeValue(), dt))
            return false;
        SetDateTimeValue(dt);
        return true;
    }
    }
    return false;
}

int CPropertyGridItem::GetIntValue() const
{
    return m_pInt ? *m_pInt : m_nValue;
}

// Stores the value without applying the range, which only SetValue and StepValue enforce. The grid
// is notified even when the value is the same as before. The other typed setters follow the same
// pattern.
void CPropertyGridItem::SetIntValue(int value)
{
    if (m_pInt)
        *m_pInt = value;
    else
        m_nValue = value;
    Changed();
}

void CPropertyGridItem::SetStringValue(const QString& text)
{
    if (m_pString)
        *m_pString = text;
    else
        m_strValue = text;
    Changed();
}

COleDateTime CPropertyGridItem::GetDateTimeValue() const
{
    return m_pDateTime ? *m_pDateTime : m_dtValue;
}

void CPropertyGridItem::SetDateTimeValue(const COleDateTime& value)
{
    if (m_pDateTime)
        *m_pDateTime = value;
    else
        m_dtValue = value;
    Changed();
}

LogFontRecord CPropertyGridItem::GetFontValue() const
{
    return m_pFont ? *m_pFont : m_fontValue;
}

void CPropertyGridItem::SetFontValue(const LogFontRecord& font)
{
    if (m_pFont)
        *m_pFont = font;
    else
        m_fontValue = font;
    Changed();
}

COLORREF CPropertyGridItem::GetColorValue() const
{
    return m_pColor ? *m_pColor : m_crColorValue;
}

void CPropertyGridItem::SetColorValue(COLORREF color)
{
    if (m_pColor)
        *m_pColor = color;
    else
        m_crColorValue = color;
    Changed();
}

// The bounds may come in either order: 10 and 0 give the range 0 to 10. The current value is
// neither clamped nor reported as changed.
void CPropertyGridItem::SetRange(int minimum, int maximum, int step, bool useStep)
{
    m_bRange = true;
    m_nMin = std::min(minimum, maximum);
    m_nMax = std::max(minimum, maximum);
    m_nStep = step;
    m_bUseStep = useStep;
}

// Computes the next value without storing it; the caller does that.
int CPropertyGridItem::StepValue(int from, int delta) const
{
    // With a fixed step only the direction of delta counts, zero going up: from 10 with step 5, a
    // delta of 3 gives 15 and -3 gives 5. Otherwise delta is added as it is. The 64-bit sum keeps
    // a step past INT_MAX from overflowing before the clamp.
    const qint64 next = m_bUseStep ? qint64(from) + (delta > -1 ? m_nStep : -m_nStep) : qint64(from) + delta;
    const qint64 lo = m_bRange ? m_nMin : (m_kind == kindSlider ? 0 : INT_MIN);
    const qint64 hi = m_bRange ? m_nMax : (m_kind == kindSlider ? kSliderMax : INT_MAX);
    return int(std::clamp(next, lo, hi));
}

// Sends no notification, and neither do ClearOptions, SetDateTimeFormat, SetMask and
// AddInplaceButton. Set these up before the item is shown, or notify the grid afterwards.
void CPropertyGridItem::AddOption(const QString& caption, int value)
{
    m_options.push_back({caption, value});
}

void CPropertyGridItem::ClearOptions()
{
    m_options.clear();
}

void CPropertyGridItem::SetDateTimeFormat(const QString& valueFormat, const QString& editFormat)
{
    m_strValueFormat = valueFormat;
    m_strEditFormat = editFormat;
}

void CPropertyGridItem::SetMask(const QString& mask, const QString& prompt, QChar promptChar)
{
    m_strMask = mask;
    m_strMaskPrompt = prompt;
    m_chPrompt = promptChar;
}

void CPropertyGridItem::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    Changed();
}

void CPropertyGridItem::SetHidden(bool hidden)
{
    m_bHidden = hidden;
    Changed();
}

void CPropertyGridItem::Expand(bool expanded)
{
    m_bExpanded = expanded;
    Changed();
}

void CPropertyGridItem::SetCaptionColor(COLORREF color)
{
    m_crCaption = color;
    Changed();
}

void CPropertyGridItem::SetValueColor(COLORREF color, COLORREF back)
{
    m_crValue = color;
    m_crValueBack = back;
    Changed();
}

void CPropertyGridItem::SetImageIndex(int index)
{
    m_nImageIndex = index;
    Changed();
}

void CPropertyGridItem::RefreshButtonText()
{
    // The button text is a copy, so it stays behind later value changes until this is called
    // again.
    m_strButtonText = GetValue();
    Changed();
}

void CPropertyGridItem::AddInplaceButton(int id, const QString& caption, int iconId)
{
    m_buttons.push_back({id, caption, iconId});
}

// Takes a share in a non-null item. SetGrid passes the grid down the item's whole subtree, so a
// branch built beforehand starts reporting once it is added here.
CPropertyGridItem* CPropertyGridItem::AddChildItem(std::shared_ptr<CPropertyGridItem> item)
{
    item->m_pParent = this;
    item->SetGrid(m_pGrid);
    m_children.push_back(std::move(item));
    CPropertyGridItem* added = m_children.back().get();
    if (m_pGrid)
        m_pGrid->NotifyChanged(nullptr);
    return added;
}

CPropertyGridItem* CPropertyGridItem::AddChild(Kind kind, int id, const QString& caption)
{
    return AddChildItem(std::make_shared<CPropertyGridItem>(kind, id, caption));
}

CPropertyGridItem* CPropertyGridItem::GetChild(int index) const
{
    if (index < 0 || index >= int(m_children.size()))
        return nullptr;
    return m_children[size_t(index)].get();
}

int CPropertyGridItem::IndexOf(const CPropertyGridItem* child) const
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child)
            return int(i);
    }
    return -1;
}

void CPropertyGridItem::RemoveChild(CPropertyGridItem* child)
{
    const int i = IndexOf(child);
    if (i < 0)
        return;
    // This reference keeps the child alive after the erase, so that it can still be detached. The
    // child is destroyed on return unless someone else holds it, and in that case it no longer
    // reports to the grid.
    std::shared_ptr<CPropertyGridItem> keep = m_children[size_t(i)];
    m_children.erase(m_children.begin() + i);
    keep->m_pParent = nullptr;
    keep->SetGrid(nullptr);
    if (m_pGrid)
        m_pGrid->NotifyChanged(nullptr);
}

// The target is the child's index in the finished list: moving 0 to 2 in A B C D gives B C A D. An
// index out of range or an unchanged position does nothing and sends no notification.
void CPropertyGridItem::MoveChild(int from, int to)
{
    const int n = int(m_children.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    std::shared_ptr<CPropertyGridItem> item = m_children[size_t(from)];
    m_children.erase(m_children.begin() + from);
    m_children.insert(m_children.begin() + to, std::move(item));
    if (m_pGrid)
        m_pGrid->NotifyChanged(nullptr);
}

// Searches the descendants in display order, each child before its own children. The item itself
// is not tested, which is why CPropertyGrid::FindItem compares the category's id first.
CPropertyGridItem* CPropertyGridItem::FindItem(int id) const
{
    for (const auto& child : m_children) {
        if (child->m_nId == id)
            return child.get();
        if (CPropertyGridItem* found = child->FindItem(id))
            return found;
    }
    return nullptr;
}

CPropertyGrid* CPropertyGridItem::GetGrid() const
{
    return m_pGrid;
}

// Descends through all children, so a subtree agrees on its grid. Null detaches the whole branch.
void CPropertyGridItem::SetGrid(CPropertyGrid* grid)
{
    m_pGrid = grid;
    for (auto& child : m_children)
        child->SetGrid(grid);
}

void CPropertyGridItem::Changed()
{
    // An item outside a grid changes silently, so a branch can be prepared without notifications.
    if (m_pGrid)
        m_pGrid->NotifyChanged(this);
}
