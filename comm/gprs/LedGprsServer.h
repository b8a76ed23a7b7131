#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class CLedTerminalHub;
class QThread;

// The program's own GPRS server: modems of GPRS-terminal screens connect to it and register
// with their terminal id and its secret (frames of comm/gprs/LedRelayFrame.h); it reports
// which are online. It runs on a thread of its own, binds only [GPRS] Ip and Port, admits
// only allowed terminal ids (the project's, given by the program, and [GPRS]
// AllowedTerminals) that present their secret from [GPRS_Terminals], never replaces a live
// registration, holds its connections within the caps of comm/gprs/LedGprsSettings.h (below
// the descriptor limit, whose soft value it raises to the hard one) and drops modems that do
// not register in time or fall silent. When [GPRS] Enabled is 0 it is never loaded, and
// every query answers 0 or an empty text. Used on the UI thread.
class CLedGprsServer
{
public:
    CLedGprsServer();
    ~CLedGprsServer();
    CLedGprsServer(const CLedGprsServer&) = delete;
    CLedGprsServer& operator=(const CLedGprsServer&) = delete;

    // 1 when the server is enabled (and may then be started), 0 when it is not.
    int Load();
    // Starts listening on the address (taken whole) and port; a running server is stopped
    // first. The running state afterwards (1 running, 0 not, or not loaded).
    int StartServer(const QString& address, int port);
    // Starts from [GPRS] Ip and Port unless the server already runs.
    void StartFromConfig();
    // 1 while the server runs.
    int IsRunning() const;
    int GetOnlineCount() const;
    // The online terminal ids separated by ','; empty when none or not running.
    QString GetOnlineTerminalIds() const;
    // The same ids as a list, for whole-id comparison (the screen tree's online marking).
    QStringList OnlineTerminalIdList() const;
    // Stops listening and closes every modem connection.
    void Stop();

    // The project's terminal ids, admitted beside [GPRS] AllowedTerminals (each with its
    // secret from [GPRS_Terminals]); applies to registrations from now on.
    void SetAllowedTerminals(const QStringList& ids);
    // The port the running server listens on (0 when not running).
    int Port() const;

private:
    QHash<QString, QByteArray> AllowList() const;

    bool m_bLoaded = false;
    QThread* m_thread = nullptr;
    CLedTerminalHub* m_hub = nullptr; // lives on m_thread
    QStringList m_projectIds;
};
