/*
 * Holds one LED screen: its card model, connection, panel and scan settings, timetables and
 * programs, with their storage, copying, display in the grid and output to card or USB folder.
 * Card data are compiled by EncodePrograms, which lets each program append to two shared buffers
 * and reports the outcome through the notifier. CloneForCompile gives a separate copy for that
 * work by passing the screen through Serialize. Lock commands and socket checks go through hooks
 * shared by all screens under one mutex, while the status text has a mutex of its own.
 * SetCardModel and loading both derive the series from the model, and code that changes the model
 * must keep that pairing.
 */
#include "model/LedScreenObj.h"

#include "carddata/CardModel.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedScreenCardWriter.h"
#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedUsbExportFiles.h"
#include "model/ModelGlobals.h"
#include "model/NoWatcherScope.h"
#include "model/PropertyGrid.h"
#include "platform/Archive.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include "platform/TextIds.h"
#include <QBuffer>
#include <QDir>
#include <QStringEncoder>
#include <cerrno>
#include <cstring>

KORV_IMPLEMENT_SERIAL(CLedScreenObj, CObject, 0)

namespace {

// Atomic, so screens created on different threads still receive different ids.
std::atomic<int> g_nextScreenId{1};

// Guards both hooks below, the client probe as well as the lock hook.
QMutex g_lockHookMutex;
// A static inside the function is built on first use, so a hook can be set during the start-up of
// other static objects.
CLedScreenObj::LockProgramHook& LockHook()
{
    static CLedScreenObj::LockProgramHook hook;
    return hook;
}
CLedScreenObj::ClientProbe& ProbeHook()
{
    static CLedScreenObj::ClientProbe probe;
    return probe;
}

// Decides whether the tag is part of the saved record, for storing and loading alike. Changing
// this list changes the file format for the models concerned.
constexpr int kUsbTagModels[] = {5, 6, 7, 18, 19, 20, 21};

bool HasUsbTag(int model)
{
    for (int m : kUsbTagModels) {
        if (m == model)
            return true;
    }
    return false;
}

} // namespace

// The two public constructors that take a name delegate to this one, so each such screen gets its
// own id and the idle status.
CLedScreenObj::CLedScreenObj() : m_nScreenId(g_nextScreenId++), m_strStatus(LoadStr(TextId::kIdle))
{}

CLedScreenObj::CLedScreenObj(const QString& name, int width, int height) : CLedScreenObj()
{
    m_strName = name;
    m_nWidth = width;
    m_nHeight = height;
    m_nColorType = 0;
    m_nDotClock = 0;
    m_nOePolarity = 1;
    m_nModuleType = 2;
    m_nScanMode = 3;
    // Index 2 means 57600 in the baud table of FillPropertyGrid.
    m_nBaudIndex = 2;
    SetTimetableDefaults();
}

// Makes a new screen for the same kind of hardware. Of the connection it takes the mode, address
// and port; the baud index and timetables start from defaults, and no programs are copied.
CLedScreenObj::CLedScreenObj(const QString& name, const CLedScreenObj& tmpl) : CLedScreenObj()
{
    m_strName = name;
    SetCardModel(tmpl.m_nCardModel);
    m_nCommMode = tmpl.m_nCommMode;
    m_strIpAddress = tmpl.m_strIpAddress;
    m_nPort = tmpl.m_nPort;
    CopyPanel(tmpl);
    CopyPixelOrder(tmpl);
    CopyCustomScan(tmpl);
    // The scan settings but the memory size and the third scan parameter.
    m_nDotClock = tmpl.m_nDotClock;
    m_nRowOrder = tmpl.m_nRowOrder;
    m_nOePolarity = tmpl.m_nOePolarity;
    m_nDataPolarity = tmpl.m_nDataPolarity;
    m_nModuleType = tmpl.m_nModuleType;
    m_nScanMode = tmpl.m_nScanMode;
    m_nScanParam1 = tmpl.m_nScanParam1;
    m_nScanParam2 = tmpl.m_nScanParam2;
    m_nDecoder138 = tmpl.m_nDecoder138;
    m_nBaudIndex = 2;
    SetTimetableDefaults();
}

// With m_bKeepPrograms set the list lets go of its programs without deleting them, because they
// then belong to someone else.
CLedScreenObj::~CLedScreenObj()
{
    if (m_bKeepPrograms)
        m_programs.RemoveAll();
    else
        m_programs.DeleteAll();
}

// Switches the power timers off and gives the brightness table four steps: level 12 from 6:00, 15
// from 9:00, 12 from 16:00 and 8 from 19:00. The four entries share one date and differ only in
// the hour.
void CLedScreenObj::SetTimetableDefaults()
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    for (tagPowerTimer& timer : m_powerTimers) {
        timer.bEnabled = 0;
        timer.dtOn = now;
        timer.dtOff = now;
    }
    const int hours[4] = {6, 9, 16, 19};
    const int levels[4] = {12, 15, 12, 8};
    for (int i = 0; i < 4; ++i) {
        m_adtBrightnessTime[i] = COleDateTime(2007, 3, 4, hours[i], 0, 0);
        m_anBrightnessLevel[i] = levels[i];
    }
    m_nBrightnessFixed = 15;
    m_dtDeadline = COleDateTime(2020, 1, 1, 12, 0, 0);
}

// Change the model through this method: many branches test the series and would follow the wrong
// card type if it were left behind.
void CLedScreenObj::SetCardModel(int model)
{
    m_nCardModel = model;
    m_nCardSeries = CardSeriesOfModel(model);
}

// Fields are read back in exactly the order they were written. The card model comes early because
// it decides whether the memory size and the USB tag are present further on.
void CLedScreenObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_nSpare1) << int32_t(m_nCardSeries) << int32_t(m_nCardModel) << int32_t(m_nCommMode)
           << m_strTerminalImei << int32_t(m_nMappingMode) << m_strName;
        ar << int32_t(m_nWidth) << int32_t(m_nHeight) << int32_t(m_nSpare2);
        ar << m_strIpAddress << int32_t(m_nPort) << m_strServerIp << int32_t(m_nServerPort);
        ar << m_strTerminalId << m_strSimNumber;
        ar << int32_t(m_nColorType) << int32_t(m_bColorSwap) << int32_t(m_nDataType)
           << int32_t(m_nCardVariant) << int32_t(m_nLineBlanking);
        // Other models take their memory size from the model table, as UpdateMemorySize does, so
        // it is not stored for them.
        if (m_nCardModel == 8)
            ar << int32_t(m_nMemorySize);
        ar << int32_t(m_nDotClock) << int32_t(m_nRowOrder) << int32_t(m_nOePolarity)
           << int32_t(m_nDataPolarity) << int32_t(m_nDecoder138) << int32_t(m_nCustomScanIndex)
           << int32_t(m_bCustomScan) << int32_t(m_nModuleType) << int32_t(m_nScanMode)
           << int32_t(m_nScanParam1) << int32_t(m_nScanParam2) << int32_t(m_nScanParam3);
        ar << int32_t(m_nReserved3) << int32_t(m_nComPort) << int32_t(m_nBaudIndex);
        for (const tagPowerTimer& timer : m_powerTimers)
            ar << int32_t(timer.bEnabled) << timer.dtOn << timer.dtOff;
        ar << int32_t(m_nBrightnessMode);
        for (int point : m_abBrightnessPoint)
            ar << int32_t(point);
        for (const COleDateTime& time : m_adtBrightnessTime)
            ar << time;
        for (int level : m_anBrightnessLevel)
            ar << int32_t(level);
        ar << int32_t(m_nBrightnessFixed);
        ar << m_dtDeadline;
        ar << int32_t(m_bClusterSend);
        // The pointer is looked up in the list before use, since the program it names may have
        // been deleted. In that case a null reference is written.
        ar.WriteObject(m_programs.Contains(m_pLockedProgram) ? m_pLockedProgram : nullptr);
        if (HasUsbTag(m_nCardModel))
            ar << m_strUsbTag;
        ar << int32_t(m_nAnimFileCounter) << int32_t(m_nTextFileCounter) << int32_t(m_nSpare4)
           << int32_t(m_nSpare5);
        m_programs.Serialize(ar);
        return;
    }

    // Cleared before the programs are deleted, so an exception later in the load cannot leave it
    // pointing at a freed program.
    m_pLockedProgram = nullptr;
    m_programs.DeleteAll();
    ar >> m_nSpare1 >> m_nCardSeries >> m_nCardModel >> m_nCommMode >> m_strTerminalImei >> m_nMappingMode >>
        m_strName;
    ar >> m_nWidth >> m_nHeight >> m_nSpare2;
    ar >> m_strIpAddress >> m_nPort >> m_strServerIp >> m_nServerPort;
    ar >> m_strTerminalId >> m_strSimNumber;
    ar >> m_nColorType >> m_bColorSwap >> m_nDataType >> m_nCardVariant >> m_nLineBlanking;
    if (m_nCardModel == 8)
        ar >> m_nMemorySize;
    ar >> m_nDotClock >> m_nRowOrder >> m_nOePolarity >> m_nDataPolarity >> m_nDecoder138 >>
        m_nCustomScanIndex >> m_bCustomScan >> m_nModuleType >> m_nScanMode >> m_nScanParam1 >>
        m_nScanParam2 >> m_nScanParam3;
    ar >> m_nReserved3 >> m_nComPort >> m_nBaudIndex;
    for (tagPowerTimer& timer : m_powerTimers)
        ar >> timer.bEnabled >> timer.dtOn >> timer.dtOff;
    ar >> m_nBrightnessMode;
    for (int& point : m_abBrightnessPoint)
        ar >> point;
    for (COleDateTime& time : m_adtBrightnessTime)
        ar >> time;
    for (int& level : m_anBrightnessLevel)
        ar >> level;
    ar >> m_nBrightnessFixed;
    ar >> m_dtDeadline;
    // Goes through SetStatus because another thread may be reading the text.
    SetStatus(LoadStr(TextId::kIdle));
    ar >> m_bClusterSend;
    // A reference only: the program is owned by the list below (or by nobody, then it is dropped).
    CLedProgramObj* locked = static_cast<CLedProgramObj*>(ar.ReadObject(RUNTIME_CLASS(CLedProgramObj)));
    if (HasUsbTag(m_nCardModel))
        ar >> m_strUsbTag;
    ar >> m_nAnimFileCounter >> m_nTextFileCounter >> m_nSpare4 >> m_nSpare5;
    m_programs.Serialize(ar);
    // The series follows the model, as when the model is set; the stored value may be stale.
    m_nCardSeries = CardSeriesOfModel(m_nCardModel);
    // The reference was read before the list existed, so its membership can be checked only now.
    m_pLockedProgram = m_programs.Contains(locked) ? locked : nullptr;
    // Programs do not save their owner; without this step their limits and lock commands would act
    // as if there were no screen.
    for (CLedProgramObj* program : m_programs)
        program->SetScreen(this);
    // State of a transfer does not survive loading: progress and marks restart from zero and the
    // send state from idle.
    m_nProgressTotal = 0;
    m_nProgressCount = 0;
    m_nSendState = SEND_STATE_IDLE;
    m_bTreeMark = 0;
    m_nUnused = 0;
    m_pClusterRecord = nullptr;
}

// The name ends in the count before the insertion, so the first program gets 0. The new one goes
// to the head and takes index 0, which moves the index of every older program up by one.
CLedProgramObj* CLedScreenObj::AddNewProgram()
{
    auto* program = new CLedProgramObj(LoadStr(TextId::kProgram) + QString::number(m_programs.GetCount()));
    program->SetScreen(this);
    return m_programs.AddHead(program);
}

// A program that is not in the list yields the list length, for example 3 with three programs, so
// the result is not always a valid index.
int CLedScreenObj::GetProgramIndex(const CLedProgramObj* program) const
{
    const int i = m_programs.IndexOf(program);
    return i < 0 ? m_programs.GetCount() : i;
}

// A screen without programs counts as having an empty one.
bool CLedScreenObj::HasEmptyProgram() const
{
    bool empty = m_programs.IsEmpty();
    for (const CLedProgramObj* program : m_programs)
        empty = program->HasNoAreas() || empty;
    return empty;
}

// Goes through all programs instead of stopping at the first hit, because the text collects the
// report of each one that has overlaps.
bool CLedScreenObj::FindOverlappingPrograms()
{
    m_strOverlapPrograms.clear();
    bool found = false;
    for (CLedProgramObj* program : m_programs) {
        if (program->HasOverlappingAreas()) {
            m_strOverlapPrograms += program->m_strOverlap;
            found = true;
        }
    }
    return found;
}

// An empty hook is accepted; SendLockProgram then returns 0.
void CLedScreenObj::SetLockProgramHook(LockProgramHook hook)
{
    QMutexLocker lock(&g_lockHookMutex);
    LockHook() = std::move(hook);
}

// Returns the hook's result, where 0 means failure and makes ToggleLock leave its state alone. A
// missing hook or program also gives 0.
int CLedScreenObj::SendLockProgram(CLedProgramObj* program, int flag)
{
    LockProgramHook hook;
    {
        // The hook is copied under the mutex and called after its release. A slow send therefore
        // does not block other screens, and a hook that sets a new hook does not deadlock.
        QMutexLocker lock(&g_lockHookMutex);
        hook = LockHook();
    }
    if (!hook || !program)
        return 0;
    const int result = hook(*this, GetProgramIndex(program), flag);
    if (result)
        OnProgramLockSent(program);
    return result;
}

// Records the program that the last successful command was for. If another program held that
// place, its flag is cleared, after a check that it is still in the list and not a stale pointer.
void CLedScreenObj::OnProgramLockSent(CLedProgramObj* program)
{
    if (!program || !m_programs.Contains(program))
        return;
    if (m_pLockedProgram && m_pLockedProgram != program && m_programs.Contains(m_pLockedProgram))
        m_pLockedProgram->m_bLocked = 0;
    m_pLockedProgram = program;
}

// Completed data clear the lock flag of the remembered program; any other state leaves it
// untouched.
void CLedScreenObj::OnDataSent(int state)
{
    if (state == SEND_STATE_DONE && m_pLockedProgram && m_programs.Contains(m_pLockedProgram))
        m_pLockedProgram->m_bLocked = 0;
}

void CLedScreenObj::SetClientProbe(ClientProbe probe)
{
    QMutexLocker lock(&g_lockHookMutex);
    ProbeHook() = std::move(probe);
}

// A negative socket means no connection and is answered without a probe. Without a probe set, the
// client counts as not alive. The call runs outside the mutex, as in SendLockProgram.
bool CLedScreenObj::IsClientAlive() const
{
    if (m_hSocket < 0)
        return false;
    ClientProbe probe;
    {
        QMutexLocker lock(&g_lockHookMutex);
        probe = ProbeHook();
    }
    return probe ? probe(m_hSocket) : false;
}

// Writes the tag as GBK with a closing zero and returns the bytes used including that zero, so an
// empty tag returns 1 and an unusable buffer 0. Text that does not fit is cut between characters.
int CLedScreenObj::GetUsbTagAnsi(char* buffer, int size) const
{
    if (!buffer || size <= 0)
        return 0;
    QStringEncoder encoder("GBK");
    int used = 0;
    for (qsizetype i = 0; i < m_strUsbTag.size();) {
        // A surrogate pair is encoded as one unit, since half of it is not a character.
        const qsizetype len = (m_strUsbTag.at(i).isHighSurrogate() && i + 1 < m_strUsbTag.size()) ? 2 : 1;
        const QByteArray bytes = encoder.encode(QStringView(m_strUsbTag).mid(i, len));
        // The extra 1 keeps room for the closing zero. With size 6 and three two-byte characters,
        // the third would need 4 + 2 + 1 = 7, so two are kept and the method returns 5.
        if (used + bytes.size() + 1 > size)
            break;
        std::memcpy(buffer + used, bytes.constData(), size_t(bytes.size()));
        used += int(bytes.size());
        i += len;
    }
    buffer[used] = '\0';
    return used + 1;
}

// Screen number 2 and counter 5 give a name ending in 2_5.qvf. The counter then moves to 6 and is
// saved with the screen, so numbering continues after a reload.
QString CLedScreenObj::MakeAnimationFileName()
{
    const QString name = QStringLiteral("%1/%2%3_%4.qvf")
                             .arg(DocumentDir(), LoadStr(TextId::kAreaKindVideo),
                                  QString::number(m_nScreenNo), QString::number(m_nAnimFileCounter));
    ++m_nAnimFileCounter;
    return name;
}

// Returns a copy made under the lock, so the caller can use it while another thread sets a new
// text.
QString CLedScreenObj::GetStatus() const
{
    QMutexLocker lock(&m_statusLock);
    return m_strStatus;
}

void CLedScreenObj::SetStatus(const QString& text)
{
    QMutexLocker lock(&m_statusLock);
    m_strStatus = text;
}

// Takes over the settings for reaching a card but not the open socket, which stays with its own
// screen.
void CLedScreenObj::CopyConnection(const CLedScreenObj& o)
{
    m_nCommMode = o.m_nCommMode;
    m_strIpAddress = o.m_strIpAddress;
    m_nPort = o.m_nPort;
    m_strServerIp = o.m_strServerIp;
    m_nServerPort = o.m_nServerPort;
    m_strTerminalId = o.m_strTerminalId;
    m_strSimNumber = o.m_strSimNumber;
    m_strTerminalImei = o.m_strTerminalImei;
    m_nMappingMode = o.m_nMappingMode;
    m_nComPort = o.m_nComPort;
    m_nBaudIndex = o.m_nBaudIndex;
}

void CLedScreenObj::CopyPanel(const CLedScreenObj& o)
{
    m_nWidth = o.m_nWidth;
    m_nHeight = o.m_nHeight;
    m_nColorType = o.m_nColorType;
    m_nCardVariant = o.m_nCardVariant;
}

// Kept apart from CopyPanel because CopyDisplaySettings takes the panel without the pixel order.
void CLedScreenObj::CopyPixelOrder(const CLedScreenObj& o)
{
    m_bColorSwap = o.m_bColorSwap;
    m_nDataType = o.m_nDataType;
}

void CLedScreenObj::CopyCustomScan(const CLedScreenObj& o)
{
    m_bCustomScan = o.m_bCustomScan;
    m_nCustomScanIndex = o.m_nCustomScanIndex;
}

// Includes the memory size and the third scan parameter, which the constructor with a template
// leaves at their defaults.
void CLedScreenObj::CopyScanSettings(const CLedScreenObj& o)
{
    m_nDotClock = o.m_nDotClock;
    m_nMemorySize = o.m_nMemorySize;
    m_nRowOrder = o.m_nRowOrder;
    m_nOePolarity = o.m_nOePolarity;
    m_nDataPolarity = o.m_nDataPolarity;
    m_nModuleType = o.m_nModuleType;
    m_nScanMode = o.m_nScanMode;
    m_nScanParam1 = o.m_nScanParam1;
    m_nScanParam2 = o.m_nScanParam2;
    m_nScanParam3 = o.m_nScanParam3;
    m_nDecoder138 = o.m_nDecoder138;
}

// Besides the timers and brightness tables, this carries the cluster and tree marks.
void CLedScreenObj::CopyTimetables(const CLedScreenObj& o)
{
    for (int i = 0; i < 3; ++i)
        m_powerTimers[i] = o.m_powerTimers[i];
    m_nBrightnessMode = o.m_nBrightnessMode;
    for (int i = 0; i < 4; ++i) {
        m_abBrightnessPoint[i] = o.m_abBrightnessPoint[i];
        m_adtBrightnessTime[i] = o.m_adtBrightnessTime[i];
        m_anBrightnessLevel[i] = o.m_anBrightnessLevel[i];
    }
    m_nBrightnessFixed = o.m_nBrightnessFixed;
    m_bClusterSend = o.m_bClusterSend;
    m_bTreeMark = o.m_bTreeMark;
}

// Copies hardware, connection and timetables but leaves the name and the programs of this screen
// alone.
void CLedScreenObj::CopySettingsFrom(const CLedScreenObj& o)
{
    SetCardModel(o.m_nCardModel);
    CopyConnection(o);
    CopyPanel(o);
    CopyPixelOrder(o);
    CopyCustomScan(o);
    CopyScanSettings(o);
    CopyTimetables(o);
    // The record's two reserved words, kept as they were read.
    m_nSpare2 = o.m_nSpare2;
    m_nReserved3 = o.m_nReserved3;
}

// Unlike CopySettingsFrom this takes the name too, and leaves the card model, connection and pixel
// order unchanged.
void CLedScreenObj::CopyDisplaySettings(const CLedScreenObj& o)
{
    m_strName = o.m_strName;
    CopyPanel(o);
    CopyCustomScan(o);
    CopyScanSettings(o);
    CopyTimetables(o);
}

// Limited to what describes the card and its panel: name, connection, custom scan and timetables
// keep their values.
void CLedScreenObj::CopyCardParams(const CLedScreenObj& o)
{
    SetCardModel(o.m_nCardModel);
    CopyPanel(o);
    CopyPixelOrder(o);
    CopyScanSettings(o);
}

// Reports code 7 through the notifier when it answers true, so call it once per result to be
// shown. A size equal to the limit is already too large. Unknown models and those above 25 have no
// limit here.
bool CLedScreenObj::IsDataTooLarge(qint64 size) const
{
    const tagCardModel* model = FindCardModel(m_nCardModel);
    if (!model || m_nCardModel > 25)
        return false;
    const qint64 limit = (m_nCardModel == 8 && m_nCardVariant != 0) ? m_nMemorySize : model->nLimit;
    if (size < limit)
        return false;
    GetNotifier()->StatusCode(m_nScreenId, 7);
    return true;
}

int CLedScreenObj::GetMaxProgramCount() const
{
    const tagCardModel* model = FindCardModel(m_nCardModel);
    return model ? model->nMaxPrograms : 32;
}

// Refreshes the stored size from the model table before returning it in kilobytes. Model 8 with a
// nonzero variant keeps its own size, since that one is set per screen and not by the table.
int CLedScreenObj::UpdateMemorySize()
{
    if (const tagCardModel* model = FindCardModel(m_nCardModel)) {
        if (m_nCardModel != 8 || m_nCardVariant == 0)
            m_nMemorySize = model->nMemory;
    }
    return m_nMemorySize / 1024;
}

// Gives the same number as UpdateMemorySize without changing the screen.
int CLedScreenObj::GetMemorySizeKb() const
{
    const tagCardModel* model = FindCardModel(m_nCardModel);
    if (model && (m_nCardModel != 8 || m_nCardVariant == 0))
        return model->nMemory / 1024;
    return m_nMemorySize / 1024;
}

// For 1536 the test is 153600 % 1024 = 0, which gives 1.5MByte; for 1537 the remainder is 100, so
// the text stays 1537KByte. Exactly 1024 also stays in kilobytes. The product is 64-bit so that a
// large size cannot overflow.
QString CLedScreenObj::FormatMemorySize(int kb, bool megabytes)
{
    // In megabytes only when that is exact to two decimals (1.5MByte, 2MByte): never rounded
    // down to a smaller memory than the card has.
    if (megabytes && kb > 1024 && (qint64(kb) * 100) % 1024 == 0)
        return QStringLiteral("%1MByte").arg(QString::number(double(kb) / 1024.0, 'g', 6));
    return QStringLiteral("%1KByte").arg(kb);
}

int CLedScreenObj::GetCardTypeCode() const
{
    const tagCardModel* model = FindCardModel(m_nCardModel);
    return model ? model->nWireCode : 0;
}

// Packs the panel type into one value. Outside models 11 to 13 a custom scan sets the top bit, so
// index 5 gives 0x85; otherwise the module type fills the upper four bits and the scan mode the
// lower, so 2 and 3 give 0x23. Models 11 to 13 take the lower part from the row matching the
// screen size, or 0 when no row matches. Unknown models yield 0.
int CLedScreenObj::GetSizeClass() const
{
    if (m_nCardModel > 25 || !FindCardModel(m_nCardModel))
        return 0;
    if (m_nCardModel < 11 || m_nCardModel > 13) {
        if (m_bCustomScan)
            return m_nCustomScanIndex | 0x80;
        return (m_nModuleType << 4) | m_nScanMode;
    }
    const tagSizeRow* rows = GetSupportedSizes(m_nCardModel, m_nModuleType);
    const int row = FindSizeRow(rows, m_nWidth, m_nHeight);
    if (row < 0)
        return m_nModuleType << 4;
    return rows[row].nClass | (m_nModuleType << 4);
}

QString CLedScreenObj::GetModelName() const
{
    const tagCardModel* model = FindCardModel(m_nCardModel);
    return model ? QString::fromLatin1(model->pszName) : QString();
}

// Shows the settings as read-only text. The items hold values and not addresses, so a later change
// to the screen appears only when the grid is filled again.
void CLedScreenObj::FillPropertyGrid(CPropertyGrid* grid)
{
    using Item = CPropertyGridItem;
    constexpr COLORREF kRed = 0x0000FF;
    Item* category = grid->AddCategory(m_strName);
    auto add = [&](int id, const QString& value) {
        Item* item = category->AddChild(Item::kindText, id, LoadStr(id));
        item->SetStringValue(value);
        item->SetReadOnly(true);
        item->SetCaptionColor(kRed);
        item->SetValueColor(kRed);
        return item;
    };
    // Shared by the direct serial mode and the mapping mode that runs over a serial port.
    auto addSerial = [&]() {
        add(TextId::kSerialPortNumber, GetSerialPortName(m_nComPort));
        static const char* const kBauds[] = {"9600", "28800", "57600", "115200"};
        // An index outside the table, possible in a loaded record, shows an empty rate instead of
        // reading past the array.
        add(TextId::kBaudRate,
            m_nBaudIndex >= 0 && m_nBaudIndex < 4 ? QString::fromLatin1(kBauds[m_nBaudIndex]) : QString());
    };

    add(TextId::kModel, GetModelName());
    // This call also refreshes m_nMemorySize, so filling the grid can change the screen.
    const int kb = UpdateMemorySize();
    const bool megabytes =
        (m_nCardModel >= 8 && m_nCardModel <= 11) || m_nCardModel == 22 || m_nCardModel == 23;
    add(TextId::kStorageCapacity, FormatMemorySize(kb, megabytes));
    add(TextId::kScreenType, m_nColorType == 0   ? LoadStr(TextId::kSingleColor)
                             : m_nColorType == 1 ? LoadStr(TextId::kDualColor)
                                                 : QString());
    add(TextId::kScreenWidth, QString::number(m_nWidth));
    add(TextId::kScreenHeight, QString::number(m_nHeight));
    switch (m_nCommMode) {
    case COMM_MODE_SERIAL:
        add(TextId::kCommMode, LoadStr(TextId::kSerialComm));
        addSerial();
        break;
    case COMM_MODE_GPRS_MAPPING:
        add(TextId::kCommMode, LoadStr(TextId::kGprsModelName));
        if (m_nMappingMode == 0) {
            add(TextId::kMappingMode, LoadStr(TextId::kSerialComm));
            addSerial();
        } else if (m_nMappingMode == 1) {
            add(TextId::kMappingMode, LoadStr(TextId::kNetworkComm));
            add(TextId::kTerminalImei, m_strTerminalImei);
        }
        break;
    case COMM_MODE_NETWORK:
        add(TextId::kCommMode, LoadStr(TextId::kNetworkComm));
        add(TextId::kIpAddress, m_strIpAddress);
        break;
    case COMM_MODE_GPRS_TERMINAL:
        add(TextId::kCommMode, LoadStr(TextId::kGprsComm));
        add(TextId::kTerminalId, m_strTerminalId);
        add(TextId::kSimNumber, m_strSimNumber);
        break;
    case COMM_MODE_NET_SERVER: add(TextId::kCommMode, LoadStr(TextId::kNetServerComm)); break;
    default: add(TextId::kCommMode, QString()); break;
    }
    category->Expand();
}

// ---- Card data (written by CLedScreenCardWriter)

CLedScreenObj::CLedScreenObj(int screenId) : m_nScreenId(screenId), m_strStatus(LoadStr(TextId::kIdle))
{}

// Compiles the whole screen and returns 0 or the failure status. The limits are set before the
// first byte, so each later write is measured against them. A failed check of the screen or
// program count skips the programs but still reaches the reporting below.
int CLedScreenObj::EncodePrograms(CLedCardBuffer& buffer, CLedCardBuffer& buffer2) const
{
    const CLedScreenCardWriter::Card card{m_nCardModel, m_nCardVariant, m_nMemorySize, m_nCardSeries};
    CLedScreenCardWriter::SetLimits(card, buffer, buffer2);
    const int colorMode = CLedScreenCardWriter::ColorMode(m_nCardModel, m_nColorType);
    if (CLedScreenCardWriter::CheckScreen(buffer, m_nCardModel, m_nWidth, m_nHeight, m_nColorType,
                                          m_strName) &&
        CLedScreenCardWriter::WriteProgramCount(buffer, m_programs.GetCount(), m_strName)) {
        for (CLedProgramObj* program : m_programs) {
            // Asked before each program here and before each area in BuildProgramData, so a cancel
            // takes effect within one area.
            if (buffer.CheckCancel() || buffer2.CheckCancel())
                break;
            program->WriteProgramAttributes(buffer);
            program->BuildProgramData(buffer, buffer2, colorMode, m_bColorSwap, m_nCardModel);
        }
    }
    // Content files that were sent blank are named in the status and the send log.
    for (const CLedCardBuffer* b : {&buffer, &buffer2}) {
        for (const QString& warning : b->Warnings()) {
            GetNotifier()->CmdStatus(m_nScreenId, warning);
            GetNotifier()->SendLog(m_nScreenId, warning);
        }
    }
    const int status = CLedScreenCardWriter::Status(buffer, buffer2);
    if (status != 0) {
        // Follows the first buffer when it has failed, and otherwise the second. The text is sent
        // before the code.
        const CLedCardBuffer& failed = buffer.Failed() ? buffer : buffer2;
        if (!failed.StatusText().isEmpty())
            GetNotifier()->CmdStatus(m_nScreenId, failed.StatusText());
        GetNotifier()->StatusCode(m_nScreenId, status);
    }
    return status;
}

// Builds the export in a staging folder and installs it only when every file was written, so a
// failed export does not leave a half-written tree at the target. ResolveTarget and MakeStage put
// their errors in result and return an empty path.
tagUsbExportResult CLedScreenObj::ExportUsbData(const QString& folder)
{
    const QString target = QDir(folder).filePath(QStringLiteral("qvdata"));
    tagUsbExportResult result;
    const QString place = CLedUsbExportFiles::ResolveTarget(target, result);
    if (place.isEmpty())
        return result;
    const QString stage = CLedUsbExportFiles::MakeStage(place, result);
    if (stage.isEmpty())
        return result;
    result = WriteUsbTree(stage);
    if (result)
        result.Follow(CLedUsbExportFiles::Install(stage, place));
    // Covers a failed install as well as a failed write.
    if (!result)
        CLedUsbExportFiles::RemoveTree(stage);
    // The files were written under the stage and place paths; both are paired with target, the
    // path the caller asked for, before the result is returned.
    return CLedUsbExportFiles::Relocate(CLedUsbExportFiles::Relocate(result, stage, target), place, target);
}

// Writes the screen's config first, then one folder per program with prog0 for the head of the
// list. The first failure ends the loop and is what the caller gets.
tagUsbExportResult CLedScreenObj::WriteUsbTree(const QString& folder)
{
    tagUsbExportResult result = WriteUsbConfig(folder);
    int n = 0;
    for (CLedProgramObj* program : m_programs) {
        if (!result)
            break;
        const QString programFolder = QDir(folder).filePath(QStringLiteral("prog%1").arg(n++));
        // The folder has to exist before the program writes its files into it.
        result.Follow(CLedUsbExportFiles::MakeFolder(programFolder));
        if (result)
            result.Follow(program->ExportUsbData(programFolder));
    }
    return result;
}

tagUsbExportResult CLedScreenObj::WriteUsbConfig(const QString& folder)
{
    CLedCardBuffer buffer;
    CLedScreenCardWriter::WriteUsbConfig(buffer, m_nCardModel, m_nScreenNo, m_programs.GetCount(), m_strName);
    return CLedUsbExportFiles::WriteBuffer(QDir(folder).filePath(QStringLiteral("config")), buffer);
}

// Returns a copy with its own programs and areas, so compiling it does not touch the objects being
// edited. Null means that the record could not be written or read back.
std::unique_ptr<CLedScreenObj> CLedScreenObj::CloneForCompile() const
{
    // A round trip through the project record copies everything that is saved.
    QByteArray bytes;
    // The clone carries the original's id instead of drawing a new one, so messages sent while
    // compiling reach the right screen.
    std::unique_ptr<CLedScreenObj> clone(new CLedScreenObj(m_nScreenId));
    try {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        CArchive store(&out, CArchive::store);
        // Serialize is not const because it also loads; the storing branch assigns none of the
        // screen's members.
        const_cast<CLedScreenObj*>(this)->Serialize(store);
        // Whatever the archive still holds must reach the byte array before it is read below.
        store.Flush();
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        CArchive load(&in, CArchive::load);
        const CNoWatcherScope noWatchers;
        clone->Serialize(load);
    } catch (const CArchiveException&) {
        return nullptr;
    }
    // What the record leaves out.
    clone->m_nScreenNo = m_nScreenNo;
    // The record holds the memory size for model 8 alone and the USB tag for the tagged models
    // alone, so both are copied directly for the rest.
    clone->m_nMemorySize = m_nMemorySize;
    clone->m_scanInfo = m_scanInfo;
    clone->m_strUsbTag = m_strUsbTag;
    // Areas know their program as they do when shown, without being refitted.
    for (CLedProgramObj* program : clone->m_programs) {
        for (CLedAreaObj* area : program->m_areas)
            area->m_pProgram = program;
    }
    return clone;
}
