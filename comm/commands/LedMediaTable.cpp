/*
 * Picks the transport for a command by walking an ordered table of rows and calling the factory of
 * the first row that fits the command's link. The table is filled with the built-in rows on first
 * use and shared between threads under one mutex. Rows added later go in front, so they win over
 * built-in rows with the same conditions. Make hands back a new object that its caller has to
 * delete.
 */
#include "comm/commands/LedMediaTable.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/commands/LedNetServer.h"
#include "comm/gprs/LedQVNet.h"
#include "comm/gprs/LedRZCom.h"
#include "comm/gprs/LedRZNet.h"
#include "comm/transport/LedCom.h"
#include "comm/transport/LedNet.h"
#include "comm/transport/LedServerNet.h"
#include "comm/transport/LedSingleConn.h"
#include "comm/transport/LedThreeCom.h"
#include "comm/transport/LedUDPNet.h"
#include "model/LedScreenObj.h" // COMM_MODE_*

#include <mutex>
#include <vector>

namespace {

template <class T>
CLedMediaTable::Factory Maker()
{
    return [](const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink) -> CLedSendMedia* {
        return new T(link, token, sink);
    };
}

// The connection the card of the link opened to this PC; -1 when there is none.
int ClientSocket(const CLedLink& link)
{
    CLedNetServer* server = CLedNetServer::Current();
    return server ? server->FindClientSocket(link.name) : -1;
}

// The transports this build has.
std::vector<CLedMediaTable::Row> BuiltinRows()
{
    using T = CLedMediaTable;
    return {
        {COMM_MODE_SERIAL, T::kAny, T::SeriesClassic, Maker<CLedCom>()},
        {COMM_MODE_SERIAL, T::kAny, T::SeriesPacket, Maker<CLedThreeCom>()},
        // GPRS mapping: 0 the modem as a (virtual) serial port, 1 through the data centre.
        {COMM_MODE_GPRS_MAPPING, 0, T::SeriesAny, Maker<CLedRZCom>()},
        {COMM_MODE_GPRS_MAPPING, 1, T::SeriesClassic, Maker<CLedRZNet>()},
        {COMM_MODE_GPRS_MAPPING, 1, T::SeriesPacket, Maker<CLedQVNet>()},
        {COMM_MODE_NETWORK, T::kAny, T::SeriesClassic, Maker<CLedNet>()},
        {COMM_MODE_NETWORK, T::kAny, T::SeriesPacket, Maker<CLedUDPNet>()},
        {COMM_MODE_UDP, T::kAny, T::SeriesAny, Maker<CLedSingleConn>()},
        {COMM_MODE_NET_SERVER, T::kAny, T::SeriesAny,
         [](const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink) -> CLedSendMedia* {
             return new CLedServerNet(link, token, sink, ClientSocket(link));
         }},
    };
}

// Guards the rows; Make and AddRow both take it before they call Rows().
std::mutex g_mutex;
std::vector<CLedMediaTable::Row>& Rows()
{
    // Built on the first call, so AddRow can run before any Make and still find the built-in rows
    // to put its own in front of.
    static std::vector<CLedMediaTable::Row> rows = BuiltinRows();
    return rows;
}

// A classic row takes only series 0 and a packet row any other value: in network mode, series 0
// gets CLedNet and series 2 gets CLedUDPNet.
bool Matches(const CLedMediaTable::Row& row, const CLedLink& s)
{
    if (row.commMode != s.commMode)
        return false;
    if (row.mappingMode != CLedMediaTable::kAny && row.mappingMode != s.mappingMode)
        return false;
    if (row.series == CLedMediaTable::SeriesClassic && s.cardSeries != 0)
        return false;
    if (row.series == CLedMediaTable::SeriesPacket && s.cardSeries == 0)
        return false;
    return true;
}

} // namespace

CLedSendMedia* CLedMediaTable::Make(CLedCmdObj* cmd)
{
    if (!cmd || !cmd->m_pScreen)
        return nullptr; // a command made without a screen has no link
    // Holds a copy of the factory so that it can run after the lock is released; a factory that
    // called AddRow under the lock would block on the mutex.
    Factory make;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const Row& row : Rows()) {
            if (Matches(row, cmd->Link())) {
                make = row.make;
                break;
            }
        }
    }
    // With no matching row the factory is still empty, and calling an empty std::function throws.
    return make ? make(cmd->Link(), cmd->CancelToken(), *cmd) : nullptr;
}

void CLedMediaTable::AddRow(const Row& row)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Rows().insert(Rows().begin(), row);
}
