#pragma once

class CLedCancelToken;

// Reads a packet card's address over a serial port (command 0x21).
class CLedGetScreenAddrThreeCmdObj
{
public:
    CLedGetScreenAddrThreeCmdObj(int portIndex, int baudIndex, const CLedCancelToken* token = nullptr);
    // The card's address byte, or -1 (busy or missing port, no, short or damaged answer).
    int Execute();

private:
    int m_nPortIndex;
    int m_nBaudIndex;
    const CLedCancelToken* m_pToken;
};
