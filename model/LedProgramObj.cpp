/*
 * Holds one program of a screen: its play rules, border and area list, with their storage, their
 * editing in the property grid and their output to the card. Grid items are given the addresses of
 * the members, so OnPropertyValueChanged works on the members themselves and then corrects ranges
 * and updates dependent items. For the card, GetCardAttributes gathers the play rules and
 * BuildProgramData walks the areas in the sequence AreaOrder gives, while CLedProgramCardWriter
 * lays out the bytes. The screen pointer is not saved; until SetScreen is called, methods that
 * need the screen use fallback values or do nothing.
 */
#include "model/LedProgramObj.h"

#include "carddata/CardModel.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedProgramCardWriter.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedAreaObj.h"
#include "model/LedScreenObj.h"
#include "model/LedUsbExportFiles.h"
#include "model/PropertyGrid.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QDir>
#include <iterator>

KORV_IMPLEMENT_SERIAL(CLedProgramObj, CObject, 0)

CLedProgramObj::CLedProgramObj() = default;

// Both dates start as the current moment. The two times use 30 December 1899, day zero of OLE
// dates, so their values are pure times of day and span 00:00:00 to 23:59:59, a whole day.
CLedProgramObj::CLedProgramObj(const QString& name)
    : CObjHolder(name), m_dtStartDate(COleDateTime::GetCurrentTime()), m_dtEndDate(m_dtStartDate),
      m_dtStartTime(1899, 12, 30, 0, 0, 0), m_dtEndTime(1899, 12, 30, 23, 59, 59)
{}

CLedProgramObj::~CLedProgramObj()
{
    // Windows still bound to the areas must not outlive them holding their pointers.
    DetachPreviewWindows();
    m_areas.DeleteAll();
    // Set last: while this flag is up DetachPreviewWindows returns at once, so setting it earlier
    // would skip the detaching above.
    m_bDestroying = 1;
}

// The order of the fields is the file format, so the storing and the loading branch must change
// together. The screen pointer, the overlap text and the grid button are left out; the owning
// screen sets itself again after loading.
void CLedProgramObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName << int32_t(m_nPlayMode) << int32_t(m_nPlayCount) << int32_t(m_nPlayLength)
           << int32_t(m_bDateLimit) << int32_t(m_bTimeLimit) << m_dtStartDate << m_dtEndDate << m_dtStartTime
           << m_dtEndTime << int32_t(m_bWeekLimit);
        // The seven flags are written without a count, which makes the array size part of the
        // format.
        for (int day : m_bWeekdays)
            ar << int32_t(day);
        ar << int32_t(m_bLocked);
    } else {
        ar >> m_strName >> m_nPlayMode >> m_nPlayCount >> m_nPlayLength >> m_bDateLimit >> m_bTimeLimit >>
            m_dtStartDate >> m_dtEndDate >> m_dtStartTime >> m_dtEndTime >> m_bWeekLimit;
        for (int& day : m_bWeekdays)
            ar >> day;
        ar >> m_bLocked;
    }
    // The border and the area list handle both directions themselves, so they stand outside the
    // branches.
    m_border.Serialize(ar);
    m_areas.Serialize(ar);
    if (ar.IsLoading())
        m_bDestroying = 0;
}

int CLedProgramObj::CountAreasOfType(int typeCode) const
{
    int count = 0;
    for (const CLedAreaObj* area : m_areas) {
        if (area->m_nTypeCode == typeCode)
            ++count;
    }
    return count;
}

bool CLedProgramObj::HasTemperatureArea() const
{
    return CountAreasOfType(AREA_TEMPERATURE) > 0;
}

bool CLedProgramObj::HasHumidityArea() const
{
    return CountAreasOfType(AREA_HUMIDITY) > 0;
}

// An absent area gives a value one past the last index: with 3 areas the result is 3, so check it
// before using it as an index.
int CLedProgramObj::GetAreaIndex(const CLedAreaObj* area) const
{
    const int i = m_areas.IndexOf(area);
    return i < 0 ? m_areas.GetCount() : i;
}

void CLedProgramObj::DetachPreviewWindows()
{
    if (m_bDestroying)
        return;
    // The window lets go of the area before the area forgets the window, because the area's
    // pointer is the way to reach that window.
    for (CLedAreaObj* area : m_areas) {
        if (area->m_pPreviewWnd)
            area->m_pPreviewWnd->DetachArea();
        area->SetPreviewWindow(nullptr);
    }
}

void CLedProgramObj::AttachAreas()
{
    // The parent is set before the fit, so FitToScreen runs on an area that already belongs to
    // this program.
    for (CLedAreaObj* area : m_areas) {
        area->SetProgram(this);
        area->FitToScreen();
    }
}

// The text is rebuilt on each call and gets its name prefix and line end even when nothing
// overlaps, so use it only after a true result. A clock and a date may share space and are skipped
// as a pair.
bool CLedProgramObj::HasOverlappingAreas()
{
    m_strOverlap = QStringLiteral("%1:\t").arg(m_strName);
    bool found = false;
    // Each pair once, the newer area first.
    for (auto i = m_areas.begin(); i != m_areas.end(); ++i) {
        for (auto j = std::next(i); j != m_areas.end(); ++j) {
            const CLedAreaObj* a = *i;
            const CLedAreaObj* b = *j;
            const int ta = a->m_nTypeCode;
            const int tb = b->m_nTypeCode;
            if ((ta == AREA_CLOCK && tb == AREA_DATE) || (ta == AREA_DATE && tb == AREA_CLOCK))
                continue;
            // 64-bit edges: a loaded area not yet fitted to its screen may hold any values.
            const qint64 left = qMax<qint64>(a->m_nX, b->m_nX);
            const qint64 right = qMin(qint64(a->m_nX) + a->m_nWidth, qint64(b->m_nX) + b->m_nWidth);
            const qint64 top = qMax<qint64>(a->m_nY, b->m_nY);
            const qint64 bottom = qMin(qint64(a->m_nY) + a->m_nHeight, qint64(b->m_nY) + b->m_nHeight);
            // The common rectangle must have a positive width and height, so areas that only touch
            // do not count. With one area at x 0 and width 16, a neighbour at x 16 gives left 16
            // and right 16, no overlap; at x 15 it gives 15 < 16, an overlap if the rows meet too.
            if (left < right && top < bottom) {
                // Both names go into one arg call, so a percent sign and digit inside the first
                // name are not taken for a place marker.
                m_strOverlap += QStringLiteral("%1\t<=>  %2\t").arg(a->m_strName, b->m_strName);
                found = true;
            }
        }
    }
    m_strOverlap += u'\n';
    return found;
}

int CLedProgramObj::GetMaxAreaCount() const
{
    const tagCardModel* model = m_pScreen ? FindCardModel(m_pScreen->m_nCardModel) : nullptr;
    return model ? model->nMaxAreas : 8;
}

// This limit counts areas of one type and is separate from GetMaxAreaCount, which limits the
// total. Without a screen, or outside the classic series, every type gets 8. Within that series a
// clock, for example, may appear 32 times on model 12 or 13 and once on the others.
int CLedProgramObj::GetMaxAreasOfType(int typeCode) const
{
    if (!m_pScreen || m_pScreen->m_nCardSeries != CARD_SERIES_CLASSIC)
        return 8;
    const bool large = m_pScreen->m_nCardModel == 12 || m_pScreen->m_nCardModel == 13;
    switch (typeCode) {
    case AREA_TEXT:
    case AREA_PICTURE:
    case AREA_VIDEO: return large ? 32 : 8;
    case AREA_CLOCK: return large ? 32 : 1;
    case AREA_DATE:
    case AREA_TIME: return large ? 32 : 2;
    case AREA_TEMPERATURE:
    case AREA_HUMIDITY:
    case AREA_NOISE: return 1;
    case AREA_DYNAMIC: return large ? 32 : 1;
    default: return 8;
    }
}

namespace {
// A COLORREF keeps red in its lowest byte, so this value is pure red.
constexpr COLORREF kRed = 0x0000FF;
// Captions of the three play modes.
constexpr int kPlayModeText[3] = {TextId::kPlayModeFixedLength, TextId::kPlayModeScheduled,
                                  TextId::kPlayModeSequential};
} // namespace

// The editable items receive pointers to this object's members, so the program must stay alive as
// long as the grid can use them. Both settings groups are created whatever the play mode is and
// merely hidden, which lets a later mode change reveal one without rebuilding the grid.
void CLedProgramObj::FillPropertyGrid(CPropertyGrid* grid)
{
    using Item = CPropertyGridItem;
    Item* category = grid->AddCategory(m_strName);

    Item* name = category->AddChild(Item::kindText, TextId::kName, LoadStr(TextId::kName));
    name->BindString(&m_strName);

    Item* mode = category->AddChild(Item::kindOption, TextId::kPlayMode, LoadStr(TextId::kPlayMode));
    mode->BindInt(&m_nPlayMode);
    // The option value is the index in the caption table, so the order of that table has to match
    // the numbers of the play modes.
    for (int m = 0; m < 3; ++m)
        mode->AddOption(LoadStr(kPlayModeText[m]), m);

    Item* lengthCategory = category->AddChild(Item::kindCategory, TextId::kFixedLengthSettings,
                                              LoadStr(TextId::kFixedLengthSettings));
    Item* length = lengthCategory->AddChild(Item::kindNumber, TextId::kPlayLengthSeconds,
                                            LoadStr(TextId::kPlayLengthSeconds));
    length->BindInt(&m_nPlayLength);
    // The text ends in "1 ~ 65535", the same bounds that OnPropertyValueChanged enforces.
    length->SetDescription(
        QStringLiteral("%1%2 ~ %3").arg(LoadStr(TextId::kPlayLengthRange)).arg(1).arg(65535));
    length->SetCaptionColor(kRed);
    length->SetValueColor(kRed);
    lengthCategory->SetHidden(m_nPlayMode != PLAY_MODE_LENGTH);
    lengthCategory->Expand();

    Item* timed = category->AddChild(Item::kindCategory, TextId::kScheduledSettings,
                                     LoadStr(TextId::kScheduledSettings));
    timed->SetHidden(m_nPlayMode != PLAY_MODE_TIMED);
    Item* dateLimit = timed->AddChild(Item::kindBool, TextId::kDateLimit, LoadStr(TextId::kDateLimit));
    dateLimit->BindInt(&m_bDateLimit);
    for (int id : {TextId::kStartDate, TextId::kEndDate}) {
        Item* date = dateLimit->AddChild(Item::kindDateTime, id, LoadStr(id));
        date->BindDateTime(id == TextId::kStartDate ? &m_dtStartDate : &m_dtEndDate);
        date->SetDateTimeFormat(QStringLiteral("%Y/%m/%d"));
        date->SetMask(QStringLiteral("0000/00/00"), QStringLiteral("____/__/__"), u'_');
        // The dates can be edited only while their limit is on; OnPropertyValueChanged keeps this
        // in step when the limit is switched.
        date->SetReadOnly(!m_bDateLimit);
    }
    Item* timeLimit = timed->AddChild(Item::kindBool, TextId::kTimeLimit, LoadStr(TextId::kTimeLimit));
    timeLimit->BindInt(&m_bTimeLimit);
    for (int id : {TextId::kStartTime, TextId::kEndTime}) {
        Item* time = timeLimit->AddChild(Item::kindDateTime, id, LoadStr(id));
        time->BindDateTime(id == TextId::kStartTime ? &m_dtStartTime : &m_dtEndTime);
        time->SetDateTimeFormat(QStringLiteral("%H:%M:%S"), QStringLiteral("HH:mm:ss"));
        time->SetHeight(24);
        time->SetReadOnly(!m_bTimeLimit);
    }
    // The caption ids are computed from kMonday, so the seven weekday ids must be consecutive and
    // in the order of m_bWeekdays, Monday first.
    for (int day = 0; day < 7; ++day) {
        Item* weekday =
            timed->AddChild(Item::kindBool, TextId::kMonday + day, LoadStr(TextId::kMonday + day));
        weekday->BindInt(&m_bWeekdays[day]);
    }
    timed->Expand();

    Item* lock = category->AddChild(Item::kindButton, TextId::kLockProgram, LoadStr(TextId::kLockProgram));
    // The button names the command that a press would send: unlock for a locked program, lock for
    // an unlocked one.
    lock->SetStringValue(LoadStr(m_bLocked ? TextId::kUnlockProgram : TextId::kLockProgram));
    lock->RefreshButtonText();
    lock->SetDescription(LoadStr(TextId::kLockProgramDescription));
    lock->SetHeight(28);
    // Kept as a weak pointer, so ToggleLock can tell whether the button still exists after the
    // grid has been cleared or refilled.
    m_pLockButton = lock->GetWeak();
    category->Expand();
}

// Returns 1 for every item, including those that need no follow-up.
int CLedProgramObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    CPropertyGrid* grid = item->GetGrid();
    switch (item->GetID()) {
    case TextId::kPlayMode:
        // The two groups are siblings of the mode item, so they are reached through its parent and
        // hidden by the same tests as in FillPropertyGrid.
        if (CPropertyGridItem* parent = item->GetParentItem()) {
            for (int i = 0; i < parent->GetChildCount(); ++i) {
                CPropertyGridItem* sibling = parent->GetChild(i);
                if (sibling->GetID() == TextId::kFixedLengthSettings)
                    sibling->SetHidden(m_nPlayMode != PLAY_MODE_LENGTH);
                else if (sibling->GetID() == TextId::kScheduledSettings)
                    sibling->SetHidden(m_nPlayMode != PLAY_MODE_TIMED);
            }
        }
        break;
    case TextId::kPlayLengthSeconds:
        // Out-of-range input goes to the nearest bound: 0 and negative values become 1, and 70000
        // becomes 65535.
        if (m_nPlayLength <= 0)
            item->SetIntValue(1);
        else if (m_nPlayLength > 65535)
            item->SetIntValue(65535);
        break;
    case TextId::kDateLimit:
    case TextId::kTimeLimit: {
        const bool on = item->GetID() == TextId::kDateLimit ? m_bDateLimit : m_bTimeLimit;
        const int first = item->GetID() == TextId::kDateLimit ? TextId::kStartDate : TextId::kStartTime;
        // Relies on each end id being its start id plus one. An item without a grid searches its
        // own children, which are the two fields wanted here.
        for (int id : {first, first + 1}) {
            if (CPropertyGridItem* child = grid ? grid->FindItem(id) : item->FindItem(id))
                child->SetReadOnly(!on);
        }
        break;
    }
    case TextId::kLockProgram: ToggleLock(); break;
    default: break;
    }
    return 1;
}

// The command goes out before anything changes here, so without a screen or after a failed send
// both the flag and the button stay as they were.
void CLedProgramObj::ToggleLock()
{
    if (!m_pScreen)
        return;
    const int wasLocked = m_bLocked;
    // The flag passed is the current state, not the wanted one: 0 asks for a lock, nonzero for an
    // unlock.
    if (!m_pScreen->SendLockProgram(this, m_bLocked))
        return;
    m_bLocked = !wasLocked;
    if (std::shared_ptr<CPropertyGridItem> button = m_pLockButton.lock()) {
        button->SetStringValue(LoadStr(wasLocked ? TextId::kLockProgram : TextId::kUnlockProgram));
        button->RefreshButtonText();
    }
}

// ---- Card records (written by CLedProgramCardWriter)

tagUsbExportResult CLedProgramObj::ExportUsbData(const QString& folder)
{
    tagUsbExportResult result = WriteUsbConfig(folder);
    int i = 0;
    for (CLedAreaObj* area : m_areas) {
        if (!result)
            break;
        result.Follow(area->ExportUsbData(QDir(folder).filePath(QStringLiteral("area%1").arg(i++))));
    }
    return result;
}

tagUsbExportResult CLedProgramObj::WriteUsbConfig(const QString& folder)
{
    // The record is built in memory first and then handed over to be written as one file.
    CLedCardBuffer buffer;
    CLedProgramCardWriter::WriteUsbConfig(GetCardAttributes(), m_areas.GetCount(), m_strName, buffer);
    return CLedUsbExportFiles::WriteBuffer(QDir(folder).filePath(QStringLiteral("config")), buffer);
}

CLedProgramCardWriter::Attributes CLedProgramObj::GetCardAttributes() const
{
    CLedProgramCardWriter::Attributes a;
    // Without a screen the index is 0; a program that its screen does not list gets the program
    // count instead, as GetProgramIndex defines it.
    a.index = m_pScreen ? m_pScreen->GetProgramIndex(this) : 0;
    a.playMode = m_nPlayMode;
    a.playLength = m_nPlayLength;
    a.playCount = m_nPlayCount;
    a.dateLimit = m_bDateLimit != 0;
    a.timeLimit = m_bTimeLimit != 0;
    a.weekLimit = m_bWeekLimit != 0;
    a.startDate = m_dtStartDate;
    a.endDate = m_dtEndDate;
    a.startTime = m_dtStartTime;
    a.endTime = m_dtEndTime;
    for (int day = 0; day < 7; ++day)
        a.weekdays[day] = m_bWeekdays[day] != 0;
    return a;
}

void CLedProgramObj::WriteProgramAttributes(CLedCardBuffer& buffer) const
{
    CLedProgramCardWriter::WriteAttributes(GetCardAttributes(), buffer);
}

void CLedProgramObj::WriteProgramHeader(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) const
{
    const int series = m_pScreen ? m_pScreen->m_nCardSeries : 1;
    CLedProgramCardWriter::WriteHeader(m_border, buffer, colorMode, colorSwap, align, series);
}

// The list is walked from its tail because new areas sit at the head. Take a list of clock C2,
// text T2, clock C1, text T1 from head to tail: models 12 and 13 get T1, C1, T2, C2, the others
// T1, T2, C1, C2. The two passes use opposite tests, so no area is lost or doubled.
QList<CLedAreaObj*> CLedProgramObj::AreaOrder(int cardModel) const
{
    QList<CLedAreaObj*> order;
    order.reserve(m_areas.GetCount());
    if (cardModel == 12 || cardModel == 13) {
        for (auto it = m_areas.rbegin(); it != m_areas.rend(); ++it)
            order.append(*it);
        return order;
    }
    // Content areas first, then clocks, dates, count-downs and sensors; each group oldest first.
    for (auto it = m_areas.rbegin(); it != m_areas.rend(); ++it) {
        if (CLedProgramCardWriter::IsContentKind((*it)->m_nTypeCode))
            order.append(*it);
    }
    for (auto it = m_areas.rbegin(); it != m_areas.rend(); ++it) {
        if (!CLedProgramCardWriter::IsContentKind((*it)->m_nTypeCode))
            order.append(*it);
    }
    return order;
}

// Returns nothing: a refusal or a cancel just ends the body early, and the caller has to read the
// outcome from the two buffers.
void CLedProgramObj::BuildProgramData(CLedCardBuffer& buffer, CLedCardBuffer& buffer2, int colorMode,
                                      int colorSwap, int cardModel) const
{
    constexpr int kAlign = CLedProgramCardWriter::kAlign;
    // The mode is adapted to the card model once, before the border and the areas use it, so both
    // are encoded alike.
    colorMode = CLedProgramCardWriter::BodyColorMode(cardModel, colorMode);
    const int series = m_pScreen ? m_pScreen->m_nCardSeries : 1;
    const bool sizedRecords =
        m_pScreen && CLedProgramCardWriter::SizedRecords(cardModel, m_pScreen->m_nCardVariant);

    if (!CLedProgramCardWriter::BeginBody(m_border, buffer, m_areas.GetCount(), m_strName, colorMode,
                                          colorSwap, series))
        return;
    int index = 0;
    for (CLedAreaObj* area : AreaOrder(cardModel)) {
        if (buffer.CheckCancel() || buffer2.CheckCancel())
            return;
        // This index counts positions in AreaOrder, not in m_areas.
        buffer.PutU8(index++);
        const qsizetype sizeAt = buffer.Size();
        // Reserves four bytes for the size, which is known only once the area has been written.
        if (sizedRecords)
            buffer.PutU32(0);
        if (!area->CheckContentRect(buffer))
            return;
        if (series == 1 || series == 2) {
            // The offset is taken before the contents are appended, so it marks their start: with
            // 200 bytes already in buffer2 the header gets 200. That is why the contents are built
            // ahead of the header here.
            const uint32_t offset = uint32_t(buffer2.Size());
            area->BuildCardData(buffer2, colorMode, colorSwap, kAlign);
            if (buffer2.Failed())
                return;
            area->WriteAreaHeader(buffer, offset, kAlign);
        } else {
            // With a single buffer the contents follow their header directly, so the offset stays
            // 0.
            area->WriteAreaHeader(buffer, 0, kAlign);
            area->BuildCardData(buffer, colorMode, colorSwap, kAlign);
        }
        // The size leaves out its own four bytes. With sizeAt 101 and the record ending at 165,
        // the stored value is 165 - 101 - 4 = 60.
        if (sizedRecords)
            buffer.PatchU32(sizeAt, uint32_t(buffer.Size() - sizeAt - 4));
    }
}
