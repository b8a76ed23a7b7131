/*
 * Presents one screen as a checkable tree row with its name, communication mode, connection
 * parameter, status and a coloured send-state dot. The row holds copied texts, so Refresh must be
 * called again after the screen's name or connection changes, while tick, status and icon state
 * have setters of their own. Sorting compares ticks and icon states by value and leaves the other
 * columns to Qt.
 */
#include "shell/LedScreenRecord.h"

#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace {
// Draws the dot for states 0 to 4; another state uses colour 0, which keeps the index inside the
// array.
QIcon StateIcon(int state)
{
    static const QColor colours[] = {QColor(160, 160, 160), QColor(230, 180, 0), QColor(0, 90, 230),
                                     QColor(0, 170, 60), QColor(220, 0, 0)};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colours[state >= 0 && state <= 4 ? state : 0]);
    p.drawEllipse(3, 3, 10, 10);
    return QIcon(pm);
}
} // namespace

CLedScreenRecord::CLedScreenRecord(const CLedScreenObj& screen, bool ticked, int iconState)
    : m_nScreenId(screen.GetScreenId())
{
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setCheckState(COL_TICK, ticked ? Qt::Checked : Qt::Unchecked);
    SetTicked(ticked);
    setForeground(COL_NAME, QColor(0, 0, 255));
    setForeground(COL_STATUS, QColor(255, 0, 0));
    Refresh(screen);
    SetStatusText(screen.GetStatus());
    SetIconState(iconState);
}

void CLedScreenRecord::SetTicked(bool ticked)
{
    setCheckState(COL_TICK, ticked ? Qt::Checked : Qt::Unchecked);
    setToolTip(COL_TICK, LoadStr(ticked ? TextId::kCheckStateChecked : TextId::kCheckStateUnchecked));
}

void CLedScreenRecord::SetStatusText(const QString& text)
{
    setText(COL_STATUS, text);
}

void CLedScreenRecord::SetIconState(int state)
{
    // The stored state is limited to 0 to 4 because sorting compares it. A state of 7 becomes 0,
    // and its tooltip agrees, since IconStateText falls back to SEND_NONE.
    m_nIconState = state >= 0 && state <= 4 ? state : 0;
    setIcon(COL_ICON, StateIcon(m_nIconState));
    setToolTip(COL_ICON, IconStateText(state));
}

void CLedScreenRecord::Refresh(const CLedScreenObj& screen)
{
    setText(COL_NAME, screen.m_strName);
    setText(COL_MODE, ModeText(screen));
    setText(COL_PARAM, ParamText(screen));
}

QString CLedScreenRecord::ModeText(const CLedScreenObj& s)
{
    switch (s.m_nCommMode) {
    case COMM_MODE_SERIAL: return LoadStr(TextId::kSerialComm);
    case COMM_MODE_GPRS_MAPPING: return LoadStr(TextId::kGprsModelName);
    case COMM_MODE_NETWORK: return LoadStr(TextId::kNetworkComm);
    case COMM_MODE_UDP: return LoadStr(TextId::kDirectUdp);
    case COMM_MODE_GPRS_TERMINAL: return LoadStr(TextId::kGprsComm);
    case COMM_MODE_NET_SERVER: return LoadStr(TextId::kNetServerComm);
    default: return QString();
    }
}

// Gives the parameter that belongs to the mode: port and rate, IMEI, address and port, or terminal
// id. A mode without a case here, such as COMM_MODE_NET_SERVER, leaves the column empty although
// ModeText names it.
QString CLedScreenRecord::ParamText(const CLedScreenObj& s)
{
    static const char* const bauds[] = {"9600", "28800", "57600", "115200"};
    switch (s.m_nCommMode) {
    case COMM_MODE_SERIAL: {
        // An index out of the list's range shows the first rate, as the card's own default.
        const int b = s.m_nBaudIndex >= 0 && s.m_nBaudIndex <= 3 ? s.m_nBaudIndex : 0;
        // Index 3 shows 115200 after the port name, while index 4 falls back to 9600.
        return QStringLiteral("%1 : %2").arg(GetSerialPortName(s.m_nComPort), QLatin1String(bauds[b]));
    }
    case COMM_MODE_GPRS_MAPPING: return s.m_strTerminalImei;
    case COMM_MODE_NETWORK: return QStringLiteral("%1 : %2").arg(s.m_strIpAddress).arg(s.m_nPort);
    // This mode shows a fixed broadcast address and port, not the screen's own settings.
    case COMM_MODE_UDP: return QStringLiteral("%1 : %2").arg(QStringLiteral("255.255.255.255")).arg(5005);
    case COMM_MODE_GPRS_TERMINAL: return s.m_strTerminalId;
    default: return QString();
    }
}

QString CLedScreenRecord::IconStateText(int state)
{
    switch (state) {
    case 1: return QStringLiteral("WAIT_SENDING");
    case 2: return QStringLiteral("SENDING");
    case 3: return QStringLiteral("SEND_SUC");
    case 4: return QStringLiteral("SEND_ERR");
    default: return QStringLiteral("SEND_NONE");
    }
}

// Unticked rows sort before ticked ones, and icon states sort by number, as neither column has a
// text to compare. A row outside a tree has no sort column and is compared by name.
bool CLedScreenRecord::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : COL_NAME;
    const auto* o = dynamic_cast<const CLedScreenRecord*>(&other);
    if (o && column == COL_TICK)
        return IsTicked() < o->IsTicked();
    if (o && column == COL_ICON)
        return m_nIconState < o->m_nIconState;
    return QTreeWidgetItem::operator<(other);
}
