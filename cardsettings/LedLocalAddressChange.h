#pragma once

#include <QString>
#include <QStringList>
#include <atomic>

// What the PC's adapter is to get: automatic addressing, or a static address with its
// prefix length and an optional gateway (the values are checked before they come here).
struct tagLocalAddressRequest
{
    QString adapter;
    bool dhcp = false;
    QString ip;
    int prefix = 24;
    QString gateway; // empty: none
};

// Changes the IPv4 address of one of the PC's adapters through NetworkManager: nmcli is run
// with argument lists, never through a shell, and every run has a time limit. The adapter's
// connection (by its UUID) gets the new settings and is brought up again, which may cut the
// PC's link for a moment. The change counts as done only when every nmcli run ended with
// status 0 and the adapter then holds the new address.
class CLedLocalAddressChange
{
public:
    struct tagOutcome
    {
        bool ok = false;
        bool available = true; // false: NetworkManager is not there
        QString error;         // nmcli's own error text, or empty with `ok` false: address not seen
    };

    // Whether nmcli is found on the search path.
    static bool IsAvailable();
    // The argument lists of the runs, in order.
    static QStringList RunningArgs();
    static QStringList ConnectionArgs(const QString& adapter);
    static QStringList ModifyArgs(const QString& connectionUuid, const tagLocalAddressRequest& request);
    static QStringList UpArgs(const QString& connectionUuid);
    // An adapter name nmcli takes as a name: not empty, not an option, no control characters,
    // at most 15 bytes.
    static bool IsAdapterName(const QString& name);

    // Runs the change to its end (blocking; a worker thread's job). `stop` ends it early.
    static tagOutcome Run(const tagLocalAddressRequest& request, const std::atomic<bool>* stop = nullptr);

    // How long the adapter is watched for the new address after nmcli reported success.
    static constexpr int kAddressWaitMs = 5000;
    static constexpr int kUpWaitSeconds = 30;
};
