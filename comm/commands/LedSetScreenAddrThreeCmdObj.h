#pragma once

class CLedCancelToken;

// Sets a packet card's address, baud rate or time-out over a serial port (command 0x20).
class CLedSetScreenAddrThreeCmdObj
{
public:
    static constexpr int kKindAddress = 1;
    static constexpr int kKindBaud = 2;
    static constexpr int kKindTimeout = 3;
    // Whether a classic card can take the setting of this kind in its own framing: only the
    // address has a classic frame (CLedSetScreenAddrCmdObj); a classic card rejects the
    // packet frame, so the baud rate and the time-out are not offered for it.
    static bool HasClassicFrame(int kind) { return kind == kKindAddress; }

    // kind 1 address, 2 baud rate, 3 time-out; `value` is the new value's 0-based list index.
    CLedSetScreenAddrThreeCmdObj(int portIndex, int baudIndex, int kind, int value,
                                 const CLedCancelToken* token = nullptr);
    // 1 when the card confirmed; 0 otherwise (busy or missing port, no or another answer).
    int Execute();

private:
    int m_nPortIndex;
    int m_nBaudIndex;
    int m_nKind;
    int m_nValue;
    const CLedCancelToken* m_pToken;
};
