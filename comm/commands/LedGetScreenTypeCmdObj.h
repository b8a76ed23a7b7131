#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class CLedCancelToken;
class CLedScreenObj;
struct tagCardSearchResult;

// Finds a card and its type: the screen-type query as a broadcast to the
// direct-connection port (packet frame, then the classic byte), then on every listed
// serial port at four rates. Runs synchronously in its constructor; callers run it on a
// worker thread of their own. Progress and status go to the notifier under the status
// screen's id.
class CLedGetScreenTypeCmdObj
{
public:
    // mode 0: serial ports only; other modes: the network first. `result` (may be null)
    // receives the port and rate, or the card's address.
    CLedGetScreenTypeCmdObj(int mode, tagCardSearchResult* result, int statusScreenId,
                            const CLedCancelToken* token = nullptr);

    // Copies the answer into a screen: parameters, model and series, network flag and the
    // card's address. False (the screen untouched) when nothing was found or the answer
    // does not decode to a usable screen.
    bool FillScreen(CLedScreenObj& screen) const;

    int m_bFound = 0;
    uint8_t m_abAnswer[64] = {};
    int m_nAnswerLength = 0;
    int m_nAnswerKind = 0; // 0 classic answer, 1 or 2 packet answer

    // Rates of the serial search, in the order they are tried: the packet round, then
    // the classic round.
    static const int kPacketRates[4];
    static const int kClassicRates[2];
    // A probe waits this long for the first byte of an answer, and an answer ends after
    // this much quiet.
    static constexpr int kProbeAnswerMs = 500;
    static constexpr int kProbeQuietMs = 50;

private:
    bool SearchNetwork(const QByteArray& frame);
    bool SearchSerialPorts();
    bool ProbePort(const QString& device, int rate, const QByteArray& frame);
    // Takes an answer as the search's when it has a known layout and decodes to a usable
    // screen; sets the answer kind.
    bool TakeAnswer(const uint8_t* answer, int length, bool network);

    tagCardSearchResult* m_pResult;
    int m_nStatusScreenId;
    const CLedCancelToken* m_pToken;
};
