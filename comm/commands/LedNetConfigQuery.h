#pragma once

#include "comm/protocol/LedNetConfigFrames.h"
#include "comm/transport/LedUdpSocket.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class CLedCancelToken;

// Where the network configuration broadcast goes and leaves from.
struct tagNetConfigTarget
{
    QString broadcast; // the broadcast address
    int port = 0;      // the cards' configuration port
    int localPort = 0; // the local port bound (0: any)
    QString adapter;   // the adapter it leaves by (empty: the routing decides)

    // From the settings: [Network] BroadcastAddress, DirectLocalPort, Adapter, and the port of
    // the card kind (packet cards: DirectCardPort, classic cards: ClassicConfigPort).
    static tagNetConfigTarget FromSettings(bool packetCard);
};

// The network configuration broadcast: a UDP socket bound to the local port and, when one is
// named, to the adapter, that sends to the broadcast address on the configuration port and
// reads the packet cards' answers from that port, from whichever card sent them. Runs
// synchronously on the caller's thread; every wait is bounded and wakes on the stop request.
class CLedNetConfigQuery
{
public:
    enum OpenResult
    {
        Opened,
        BadDestination, // the broadcast address is not an IPv4 address
        BindFailed,     // the local port is taken (or not allowed)
        AdapterFailed,  // the adapter does not exist
    };

    explicit CLedNetConfigQuery(const CLedCancelToken* token = nullptr) { m_socket.SetCancelToken(token); }

    OpenResult Open(const tagNetConfigTarget& target);
    bool Send(const QByteArray& frame);
    // Waits up to `ms` for the next answer of a card; skips datagrams that are not answers.
    // NotAnAnswer when none came in time; `sender` receives the answering card's address.
    CLedNetConfigFrames::Answer WaitAnswer(int ms, QString* sender);

    // One answer as it came: who sent it and what it said.
    struct Received
    {
        QString sender;
        CLedNetConfigFrames::Answer answer = CLedNetConfigFrames::NotAnAnswer;
    };
    // The answers of one broadcast: waits up to `firstMs` for the first, then takes whatever
    // else comes within `moreMs` of it, at most `maxAnswers`.
    std::vector<Received> CollectAnswers(int firstMs, int moreMs, int maxAnswers = kMaxAnswers);
    static constexpr int kMaxAnswers = 64;

    // The answers judged by sender: repeats from one address are one answer, and each
    // sender's verdict is its last answer (a card that refused and then accepted took the
    // address). `answer` is Accepted when any sender's verdict is, else Refused when one
    // answered, else NotAnAnswer; `accepted` and `refused` name the senders of each verdict
    // in the order they first answered.
    struct Verdict
    {
        CLedNetConfigFrames::Answer answer = CLedNetConfigFrames::NotAnAnswer;
        QStringList accepted;
        QStringList refused;
    };
    static Verdict Judge(const std::vector<Received>& answers);
    int LocalPort() const { return m_socket.LocalPort(); }
    void Close() { m_socket.Close(); }

private:
    CLedUdpSocket m_socket;
};
