/*
 * Looks up card connections by name and closes them when the registry goes. The current instance
 * sits in an atomic pointer, so one thread can read it while another sets it.
 */
#include "comm/commands/LedNetServer.h"

#include "model/LedScreenObj.h"

#include <atomic>
#include <unistd.h>

namespace {
std::atomic<CLedNetServer*> g_current{nullptr};
}

CLedNetServer::CLedNetServer() = default;

CLedNetServer::~CLedNetServer()
{
    CLedNetServer* self = this;
    // Clears the pointer only while it still names this instance, so destroying an older registry
    // leaves a newer one current.
    g_current.compare_exchange_strong(self, nullptr);
    for (CLedScreenObj* entry : m_screens) {
        if (entry->m_hSocket >= 0)
            close(entry->m_hSocket);
        entry->m_hSocket = -1;
    }
    m_screens.DeleteAll();
}

int CLedNetServer::FindClientSocket(const QString& name) const
{
    for (int i = m_screens.GetCount() - 1; i >= 0; --i) {
        const CLedScreenObj* entry = m_screens.GetAt(i);
        if (entry && entry->m_strName == name)
            return entry->m_hSocket;
    }
    return -1;
}

CLedNetServer* CLedNetServer::Current()
{
    return g_current.load();
}

void CLedNetServer::SetCurrent(CLedNetServer* server)
{
    g_current = server;
}
