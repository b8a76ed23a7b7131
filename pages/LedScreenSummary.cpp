/*
 * Turns a screen's settings into display texts: Of fills the summary and leaves the communication
 * line to CommText, which chooses its parts by mode. Codes without a text of their own are mostly
 * shown as plain numbers.
 */
#include "pages/LedScreenSummary.h"

#include "carddata/CardModel.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

namespace {

// Index 2 gives "57600". An index outside 0 to 3 is shown as the number itself, so the table is
// not read past its end.
QString BaudText(int index)
{
    static const char* const kBauds[] = {"9600", "28800", "57600", "115200"};
    return index >= 0 && index < 4 ? QString::fromLatin1(kBauds[index]) : QString::number(index);
}

// "%s       %s": two texts seven spaces apart, as the page lays out its columns.
QString Joined(const QString& a, const QString& b)
{
    return a + QStringLiteral("       ") + b;
}

} // namespace

QString CLedScreenSummary::CommText(const CLedScreenObj& s)
{
    switch (s.m_nCommMode) {
    case COMM_MODE_SERIAL:
        return LoadStr(TextId::kSerialComm) + QStringLiteral("     ") + GetSerialPortName(s.m_nComPort) +
               QStringLiteral("   ") + LoadStr(TextId::kBaudRate) + QStringLiteral("  :") +
               BaudText(s.m_nBaudIndex);
    case COMM_MODE_GPRS_MAPPING:
        // The empty middle text keeps the column free: seven spaces on either side put fourteen
        // between the two texts. A mapping mode other than 0 and 1 gets the bare GPRS text.
        if (s.m_nMappingMode == 0)
            return Joined(Joined(LoadStr(TextId::kSerialComm), QString()), BaudText(s.m_nBaudIndex));
        if (s.m_nMappingMode == 1)
            return Joined(Joined(LoadStr(TextId::kNetworkComm), QString()), s.m_strTerminalImei);
        return LoadStr(TextId::kGprsComm);
    case COMM_MODE_NETWORK:
    case COMM_MODE_UDP: // reached by address and port as well
        return Joined(Joined(LoadStr(TextId::kNetworkComm), s.m_strIpAddress), QString::number(s.m_nPort));
    case COMM_MODE_GPRS_TERMINAL:
        return Joined(Joined(LoadStr(TextId::kGprsComm), s.m_strTerminalId), s.m_strSimNumber);
    case COMM_MODE_NET_SERVER: return LoadStr(TextId::kNetServerComm);
    default: return QString::number(s.m_nCommMode);
    }
}

CLedScreenSummary CLedScreenSummary::Of(const CLedScreenObj& s)
{
    CLedScreenSummary t;
    t.cardModel = s.GetModelName();
    if (t.cardModel.isEmpty())
        t.cardModel = QString::number(s.m_nCardModel); // a model the catalogue lacks shows its code
    // The exact size: megabytes only where they are whole to two decimals.
    t.memory = CLedScreenObj::FormatMemorySize(s.GetMemorySizeKb(), s.m_nCardModel == 11);
    // Only codes 0 and 1 have names; another code appears as its number, so an unexpected value
    // stays visible on the page.
    t.colorType = s.m_nColorType == 0   ? LoadStr(TextId::kSingleColor)
                  : s.m_nColorType == 1 ? LoadStr(TextId::kDualColor)
                                        : QString::number(s.m_nColorType);
    t.width = QString::number(s.m_nWidth);
    t.height = QString::number(s.m_nHeight);
    t.commMode = CommText(s);
    return t;
}
