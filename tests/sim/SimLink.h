#pragma once

#include "SimAnswerQueue.h"
#include "SimEngine.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

enum class SimProtocol
{
    Classic,
    Packet
};

// A byte stream between the PC and the simulated card, served by one thread: bytes
// from the PC go to the protocol engine, the engine's answers go back (late ones when
// their time comes). In sink mode the link only takes bytes in (for raw throughput and
// byte-transparency checks).
class SimLink
{
public:
    virtual ~SimLink();
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    // Sink mode: bytes are kept in SinkData instead of reaching the engine.
    void SetSink(bool on);
    QByteArray SinkData() const;
    qint64 SinkBytes() const { return m_sinkBytes.load(); }
    bool WaitSinkBytes(qint64 count, int timeoutMs) const;
    void ClearSink();
    // Writes raw bytes towards the PC, outside any protocol.
    void WriteRaw(const QByteArray& bytes);
    // Every byte that came from the PC, in sink mode or not.
    qint64 BytesIn() const { return m_bytesIn.load(); }

protected:
    SimLink(SimCard& card, SimProtocol protocol, bool ackWithOne);
    void Start();
    void Stop();
    // The data descriptor now in use (-1 none); set from the link thread or before Start.
    void SetDataFd(int fd);
    int DataFd() const { return m_dataFd.load(); }
    // A fresh engine (a new connection starts with no frame under way).
    void NewEngine();
    // A second descriptor the thread watches (a listening socket), and what to do when it is readable.
    virtual int ExtraFd() const { return -1; }
    virtual void OnExtraReadable() {}
    // The data descriptor reported an end (peer closed).
    virtual void OnDataClosed() {}
    // Whether the card hears the bytes arriving now (false: they are garbage to it).
    virtual bool Hears() const { return true; }

    SimCard& m_card;

private:
    void Run();
    void WriteAll(const QByteArray& bytes);

    using Clock = std::chrono::steady_clock;
    SimProtocol m_protocol;
    bool m_ackWithOne;
    int m_wakeFd = -1;
    std::atomic<int> m_dataFd{-1};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<SimEngine> m_engine;
    SimAnswerQueue m_pending;
    Clock::time_point m_lastByte;

    mutable std::mutex m_mutex; // guards the sink and the raw queue
    mutable std::condition_variable m_sinkChanged;
    bool m_sink = false;
    QByteArray m_sinkData;
    std::atomic<qint64> m_sinkBytes{0};
    std::atomic<qint64> m_bytesIn{0};
    QByteArray m_rawOut;
};

// The card on a pseudo-terminal: open DevicePath() as the serial port.
class SimPtyLink : public SimLink
{
public:
    SimPtyLink(SimCard& card, SimProtocol protocol);
    ~SimPtyLink() override;
    QString DevicePath() const { return m_path; }

protected:
    // The line's bit rate must be the card's, when the card has one.
    bool Hears() const override;

private:
    int m_keepSlave = -1; // keeps the line up while the PC has it closed
    QString m_path;
};

// The card behind a TCP listener on 127.0.0.1 and an ephemeral port; one connection
// at a time, each with a fresh engine. Classic acknowledgements are the byte 1.
class SimTcpLink : public SimLink
{
public:
    SimTcpLink(SimCard& card, SimProtocol protocol);
    ~SimTcpLink() override;
    int Port() const { return m_port; }
    // Waits until a connection was taken (or the time passes).
    bool WaitConnected(int timeoutMs) const;
    // Closes the connection from the card's side.
    void Disconnect();

protected:
    int ExtraFd() const override { return m_listenFd; }
    void OnExtraReadable() override;
    void OnDataClosed() override;

private:
    int m_listenFd = -1;
    int m_port = 0;
};
