#pragma once

#include "model/LedProgramObjList.h"
#include "model/ObjHolder.h"
#include "platform/OleDateTime.h"

#include "platform/TextIds.h"
#include <QMutex>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class CLedProgramObj;

enum
{
    SEND_STATE_IDLE = 0,
    SEND_STATE_WAITING = 1,
    SEND_STATE_SENDING = 2,
    SEND_STATE_DONE = 3,
    SEND_STATE_FAILED = 4,
};

enum
{
    COMM_MODE_SERIAL = 0,
    COMM_MODE_GPRS_MAPPING = 1,
    COMM_MODE_NETWORK = 2,
    COMM_MODE_UDP = 3,
    COMM_MODE_GPRS_TERMINAL = 4,
    COMM_MODE_NET_SERVER = 5,
};

// Timed power on and off of the card.
struct tagPowerTimer
{
    int bEnabled = 0;
    COleDateTime dtOn;
    COleDateTime dtOff;
};

// Scan-mode data filled at run time from ScanMode.ini; never saved.
struct tagScanInfo
{
    int nUnused = 0;
    int m_anScanValues[5] = {};
    int m_anScanRule[32] = {};
};

// One LED screen of the project: its controller card (series and model), size and
// colour type, how it is reached, the card's scan and timing parameters, brightness
// and power timetables, and the programs the card plays. Owns its programs.
class CLedScreenObj : public CObjHolder
{
    KORV_DECLARE_RUNTIME(CLedScreenObj)
public:
    CLedScreenObj(); // defaults for loading and for the document's default screen
    CLedScreenObj(const QString& name, int width, int height);
    CLedScreenObj(const QString& name, const CLedScreenObj& tmpl);
    ~CLedScreenObj() override;

    void Serialize(CArchive& ar) override;
    // A read-only summary of the screen.
    void FillPropertyGrid(CPropertyGrid* grid) override;

    // Process-unique id of this screen object (not saved); notifications carry it.
    int GetScreenId() const { return m_nScreenId; }

    // Sets the card model and the series that model belongs to.
    void SetCardModel(int model);

    // A new program named after string TextId::kProgram and the number of programs, at the head.
    CLedProgramObj* AddNewProgram();
    // 0-based position from the head; the list length when absent.
    int GetProgramIndex(const CLedProgramObj* program) const;
    bool HasEmptyProgram() const;
    bool FindOverlappingPrograms();

    // Locks (flag 0) or unlocks (flag non-zero) a program on the card and waits for
    // the command. Returns the command's result (non-zero on success); without a
    // lock hook (the communication layer sets one) it fails.
    int SendLockProgram(CLedProgramObj* program, int flag);
    // A lock or unlock command for the program succeeded: the card holds at most one locked
    // program, so a program locked before is no longer locked.
    void OnProgramLockSent(CLedProgramObj* program);
    // Sends the lock command: (screen, program index, flag) -> result.
    using LockProgramHook = std::function<int(CLedScreenObj& screen, int programIndex, int flag)>;
    static void SetLockProgramHook(LockProgramHook hook);

    // A successful data send (state 3) replaces the card's programs: no program stays locked.
    void OnDataSent(int state);
    void SetSendState(int state) { m_nSendState = state; }
    // Whether the network-server connection is alive, through the probe the communication
    // layer sets (it looks without sending or consuming); false without a probe.
    bool IsClientAlive() const;
    using ClientProbe = std::function<bool(int socket)>;
    static void SetClientProbe(ClientProbe probe);
    // m_strUsbTag in code page 936 with its terminating zero, cut at a character
    // boundary to fit `size` bytes; returns the bytes written including the zero.
    int GetUsbTagAnsi(char* buffer, int size) const;
    // Path of a new animation file in the document folder.
    QString MakeAnimationFileName();

    // Status text of the last command, read and written under a lock.
    QString GetStatus() const;
    void SetStatus(const QString& text);

    // Copy rules, each a set of the sub-records below. Settings: the model, the connection,
    // the panel, the pixel order, the custom and card scan, the timetables and the record's
    // reserved words (not the name, number or programs). Display: the name, the panel, the
    // custom and card scan and the timetables. Card parameters: the model, the panel, the
    // pixel order and the card scan.
    void CopySettingsFrom(const CLedScreenObj& other);
    void CopyDisplaySettings(const CLedScreenObj& other);
    void CopyCardParams(const CLedScreenObj& other);

    // Card-model operations.
    bool IsDataTooLarge(qint64 size) const;
    int GetMaxProgramCount() const;
    int UpdateMemorySize(); // kilobytes
    // The card's memory in kilobytes as UpdateMemorySize finds it, without storing it.
    int GetMemorySizeKb() const;
    // "%dKByte", or "%gMByte" when megabytes are asked for and give the size exactly.
    static QString FormatMemorySize(int kb, bool megabytes);
    int GetCardTypeCode() const;
    int GetSizeClass() const;
    QString GetModelName() const;

    // Compiles the programs into card data: the screen record into the first buffer and,
    // on series 1 and 2, the area contents into the second. Returns 0, or the status of
    // the first failure (7 data too large, 26 an area too small, 27 too many pages),
    // which it also posts; the failed buffer's StatusText() names the area.
    int EncodePrograms(CLedCardBuffer& buffer, CLedCardBuffer& buffer2) const;
    // USB folder export: `folder`/qvdata with the screen's configuration and one folder per
    // program. The tree is built beside its place and moved there when complete, so a
    // failure leaves no part of it (and an earlier tree as it was).
    tagUsbExportResult ExportUsbData(const QString& folder) override;
    // `folder`/config: the model marker, the screen number, 0xA8 and the program count.
    tagUsbExportResult WriteUsbConfig(const QString& folder) override;

    // A copy of the screen with its programs and areas, made on the UI thread, that a
    // worker compiles while the document goes on changing. It reports under this
    // screen's id; null when the copy cannot be made.
    std::unique_ptr<CLedScreenObj> CloneForCompile() const;

    int m_nCardSeries = 1;
    int m_nSpare1 = 0;
    int m_nScreenNo = 0;
    int m_nCardModel = 16;
    int m_nCommMode = COMM_MODE_SERIAL;
    int m_nMappingMode = 0;
    QString m_strTerminalImei = QStringLiteral("240305001021842");
    int m_nWidth = 480;
    int m_nHeight = 64;
    int m_nSpare2 = int(0xB60C00DCu);
    QString m_strIpAddress = QStringLiteral("192.168.0.56");
    int m_nPort = 5005;
    QString m_strSpare;
    int m_hSocket = -1; // network-server connection; not saved
    QString m_strServerIp = QStringLiteral("192.168.0.56");
    int m_nServerPort = 5005;
    QString m_strTerminalId = QStringLiteral("QV-GP000000");
    QString m_strSimNumber = QStringLiteral("135XXXXXXX");
    int m_nColorType = 1; // 0 single colour, 1 red and green
    int m_bColorSwap = 0;
    int m_nDataType = 0;
    int m_nCardVariant = 0;
    int m_nMemorySize = 0x54800;
    int m_nDotClock = 2;
    int m_nLineBlanking = 0;
    int m_nRowOrder = 1;
    int m_nOePolarity = 0;
    int m_nDataPolarity = 0;
    int m_bCustomScan = 0;
    int m_nCustomScanIndex = 0;
    int m_nModuleType = 0;
    int m_nScanMode = 0;
    int m_nScanParam1 = 16;
    int m_nScanParam2 = 16;
    int m_nScanParam3 = 0;
    int m_nDecoder138 = 0;
    tagScanInfo m_scanInfo;
    int m_nReserved3 = 0;
    int m_nComPort = 0;
    int m_nBaudIndex = 0; // 0 9600, 1 28800, 2 57600, 3 115200
    tagPowerTimer m_powerTimers[3];
    int m_nBrightnessMode = 1;
    int m_abBrightnessPoint[4] = {};
    COleDateTime m_adtBrightnessTime[4];
    int m_anBrightnessLevel[4] = {};
    int m_nBrightnessFixed = 0;
    CLedProgramObjList m_programs;
    CLedProgramObj* m_pLockedProgram = nullptr; // none or one of m_programs
    COleDateTime m_dtDeadline;
    int m_bKeepPrograms = 0;
    int m_nUnused = 0;
    std::atomic<int> m_nProgressTotal{0};
    std::atomic<int> m_nProgressCount{0};
    std::atomic<int> m_nSendState{SEND_STATE_IDLE};
    void* m_pClusterRecord = nullptr; // row of the cluster-send list; not saved
    int m_bClusterSend = 0;
    int m_bTreeMark = 0;
    int m_nAnimFileCounter = 0;
    int m_nTextFileCounter = 0;
    int m_nSpare4 = 0;
    int m_nSpare5 = 0;
    QString m_strOverlapPrograms;
    QString m_strUsbTag;
    int m_nQuickScan = 0; // quick-scan choice of the parameter dialog; not saved

private:
    explicit CLedScreenObj(int screenId); // a compile snapshot reporting as that screen
    void SetTimetableDefaults();
    // The configuration and the program folders of an export, in `folder`.
    tagUsbExportResult WriteUsbTree(const QString& folder);
    // The sub-records the copy rules copy whole.
    // How the card is reached: the mode, the addresses and ports, the GPRS identity, the serial port.
    void CopyConnection(const CLedScreenObj& other);
    // The panel: size, colour type and card variant.
    void CopyPanel(const CLedScreenObj& other);
    // The colour order and data type of the pixels.
    void CopyPixelOrder(const CLedScreenObj& other);
    // Whether a custom scan mode is used, and which.
    void CopyCustomScan(const CLedScreenObj& other);
    // The scan and timing parameters and the memory size.
    void CopyScanSettings(const CLedScreenObj& other);
    // The power and brightness timetables and the send and tree marks.
    void CopyTimetables(const CLedScreenObj& other);

    const int m_nScreenId;
    QString m_strStatus;
    mutable QMutex m_statusLock;
};
