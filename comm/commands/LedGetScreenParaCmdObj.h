#pragma once

class CLedCancelToken;
class CLedScreenObj;
struct tagScreenTypeAnswer;

// Reads a card's screen parameters back into a screen: the screen-type query as a
// broadcast to the direct-connection port, else on the serial port.
class CLedGetScreenParaCmdObj
{
public:
    // series 0 classic, 1 and 2 packet cards.
    CLedGetScreenParaCmdObj(int series, int portIndex, int baudIndex, const CLedCancelToken* token = nullptr);
    // 1 when the screen was filled from an answer; 0 for no, a short, a foreign or an
    // unusable answer (a size or colour no screen can take), which leaves the screen as it was.
    int Execute(CLedScreenObj& screen);

    // Copies a decoded parameter block (an answer or a search reply) into a screen: address,
    // model (a listed code only, with its series), size, colour and every parameter it carries.
    static void Apply(const tagScreenTypeAnswer& answer, CLedScreenObj& screen);

private:
    int m_nSeries;
    int m_nPortIndex;
    int m_nBaudIndex;
    const CLedCancelToken* m_pToken;
};
