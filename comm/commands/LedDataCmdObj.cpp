#include "comm/commands/LedDataCmdObj.h"

#include "platform/AtomicFile.h"

#include "comm/commands/LedUsbDataFile.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/protocol/XorChecksum.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedSendMedia.h"
#include "comm/transport/LedTiming.h"
#include "model/LedScreenObj.h"
#include "model/ScanModeFile.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/OleDateTime.h"
#include "platform/StringTable.h"

#include "platform/TextIds.h"
#include <QDir>
#include <thread>

CLedDataCmdObj::CLedDataCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId,
                               int failTextId)
    : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
{
    // The scan rule of the packet series is read here, on the creator's thread, into the screen
    // itself, so the screen keeps what was sent; the compile copy takes it along.
    if (screen && screen->m_nCardSeries != 0)
        CScanModeFile::LoadScanInfo(*screen);
    m_pSnapshot = screen ? screen->CloneForCompile() : nullptr;
}

CLedDataCmdObj::~CLedDataCmdObj()
{
    StopThread();
}

bool CLedDataCmdObj::Compile()
{
    if (!m_pSnapshot)
        return false;
    // A stop request ends the compile too, between rows, frames and areas.
    if (const CLedCancelToken* token = CancelToken()) {
        m_pData1.SetCancelCheck([token] { return token->IsCancelled(); });
        m_pData2.SetCancelCheck([token] { return token->IsCancelled(); });
    }
    return m_pSnapshot->EncodePrograms(m_pData1, m_pData2) == 0;
}

int CLedDataCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    if (!Compile())
        return 0;
    const CLedScreenObj& s = *m_pSnapshot;
    if (s.m_nCardSeries == 0)
        AppendChecksum();
    // A checksum that found the buffer full leaves it at the card's limit, which the check refuses.
    const qint64 size = s.m_nCardSeries == 0 ? Data1Len() : Data2Len();
    return s.IsDataTooLarge(size) ? 0 : 1;
}

void CLedDataCmdObj::LoadScanRule(int moduleType, int scanMode)
{
    if (m_pSnapshot)
        CScanModeFile::ReadScanRule(moduleType, scanMode, m_pSnapshot->m_scanInfo);
}

int CLedDataCmdObj::UsbFailed()
{
    FreeBuffers();
    PostStatus(WasStopped() ? m_strStopped : m_strFail, 1);
    return 0;
}

int CLedDataCmdObj::SaveToUsbDisk(const QString& folder, const COleDateTime& t, int setParams, int timeSync,
                                  CLedUsbDataFile::Target target)
{
    CLedCmdObj::BuildPayload();
    if (!m_pSnapshot)
        return UsbFailed();
    CLedScreenObj& s = *m_pSnapshot;
    const bool classic = s.m_nCardSeries == 0;
    const QByteArray marker = CLedUsbDataFile::Marker(s.m_nCardModel, s.m_nCardSeries);

    // A worker shows no message box: the reasons go to the status and the send log.
    if (s.HasEmptyProgram()) {
        PostStatus(LoadStr(TextId::kEmptyProgramsUnder).replace(QStringLiteral("%s"), s.m_strName), 1);
        return UsbFailed();
    }
    if (s.FindOverlappingPrograms()) {
        PostStatus(LoadStr(TextId::kOverlappingAreas) + s.m_strOverlapPrograms, 1);
        return UsbFailed();
    }

    QByteArray head;
    if (classic) {
        head =
            marker + CLedUsbDataFile::TagField(s) + CLedUsbDataFile::ClassicParams(s, setParams, timeSync, t);
        if (!Compile())
            return UsbFailed();
        // The checksum covers the program data without the address and code.
        const QByteArray& d = m_pData1.Data();
        if (!m_pData1.PutU8(
                XorChecksum(reinterpret_cast<const uint8_t*>(d.constData()) + 2, int(d.size()) - 2))) {
            PostStatusCode(LEDMSG_DATA_TOO_LARGE);
            return UsbFailed();
        }
        // The same check as sending: data at the card's limit are refused before the file exists.
        if (s.IsDataTooLarge(Data1Len()))
            return UsbFailed();
    } else {
        LoadScanRule(s.m_nModuleType, s.m_nScanMode);
        // Scan values the card cannot take are refused, naming their key, not cut to a byte.
        const QString refusal =
            setParams ? CScanModeFile::ScanRuleRefusal(s.m_nModuleType, s.m_nScanMode, s.m_scanInfo)
                      : QString();
        if (!refusal.isEmpty()) {
            PostStatus(refusal, 1);
            return UsbFailed();
        }
        head = marker + CLedUsbDataFile::PacketParams(s, setParams, timeSync, t);
        if (!Compile())
            return UsbFailed();
        // Checked before the file exists: data the card cannot hold leave nothing on the drive.
        if (s.IsDataTooLarge(qint64(Data1Len()) + Data2Len()))
            return UsbFailed();
    }

    const int usbScreen = GetPrivateProfileInt(QStringLiteral("Screen_def"), QStringLiteral("Usb_Screen"), 0,
                                               DataPath(QStringLiteral("SysConfig.ini")));
    CAtomicFile file(QDir(folder).filePath(CLedUsbDataFile::FileName(s, usbScreen)));
    if (!file.open(QIODevice::WriteOnly))
        return UsbFailed();

    const QByteArray& data1 = m_pData1.Data();
    const QByteArray& data2 = m_pData2.Data();
    const qint64 rest2 = classic ? 0 : data2.size() - 2;
    // The progress counts the bytes of the whole file.
    const qint64 total = head.size() + (data1.size() - 2) + (classic ? 0 : 4 + rest2);
    bool ok = true;
    qint64 written = 0;
    auto write = [&](const char* bytes, qint64 n) {
        ok = ok && file.write(bytes, n) == n;
        if (!ok)
            return;
        written += n;
        SetProgressCount(int(written));
        PostProgress();
    };
    PostStatus(classic ? m_strGenerating : m_strSending, 0);
    SetProgressRange(int(total));
    write(head.constData(), head.size());
    write(data1.constData() + 2, data1.size() - 2);
    if (!classic) {
        const uint32_t len = uint32_t(rest2);
        const char le[4] = {char(len & 0xFF), char((len >> 8) & 0xFF), char((len >> 16) & 0xFF),
                            char(len >> 24)};
        write(le, 4);
        // The second buffer goes in pieces; a card takes them one at a time, with a pause
        // after each. Without a pause (a file on a drive) the pieces are longer.
        const int pause = CLedUsbDataFile::PiecePauseMs(target, LedTiming());
        const int piece = pause > 0 ? CLedUsbDataFile::kPieceLen : CLedUsbDataFile::kFilePieceLen;
        const int pieces = int(rest2 / piece);
        for (int i = 0; i < pieces && ok; ++i) {
            write(data2.constData() + 2 + qint64(i) * piece, piece);
            if (pause > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        }
        if (rest2 % piece)
            write(data2.constData() + 2 + qint64(pieces) * piece, rest2 % piece);
    }
    PostProgressEnd();
    if (!ok || !file.commit())
        return UsbFailed(); // the temporary file is removed; a data file already there stays as it was
    FreeBuffers();
    PostStatus(m_strOk + QLatin1Char(' ') + CLedSendMedia::SizeText(written), 1);
    return 1;
}
