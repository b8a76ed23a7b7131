#pragma once

#include <QString>

// How one command reaches its card, taken from the screen on the thread that creates the
// command: the transports and the headers read only this, never the screen.
struct CLedLink
{
    int screenId = 0;    // the screen the command reports about
    int commMode = 0;    // 0 serial, 1 GPRS mapping, 2 network, 3 direct, 4 GPRS terminal, 5 network server
    int mappingMode = 0; // mode 1 only
    int cardSeries = 0;  // 0 classic protocol, 1 and 2 packet protocol
    int cardModel = 0;
    int address = 1; // the card address in headers and packets
    QString ipAddress;
    int port = 0;
    int comPort = 0;      // index into the serial-port list
    int baudIndex = 0;    // 1 28800, 2 57600, 3 115200, else 9600
    QString name;         // the screen's name: the network server's terminal name, the data copy's file
    QString terminalImei; // GPRS mapping: the modem's terminal id at the data centre
    // What the classic header and the packet handshake name.
    int colorType = 0;
    int width = 0;
    int height = 0;
    int cardTypeCode = 0;
};
