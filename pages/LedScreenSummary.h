#pragma once

#include <QString>

class CLedScreenObj;

// The texts of the screen page: a read-only summary of a screen's controller card and how it
// is reached. Every text comes from the screen alone (nothing is kept from a screen shown
// before) and reading it changes nothing in the screen.
class CLedScreenSummary
{
public:
    QString commMode;
    QString width;
    QString height;
    QString colorType;
    QString memory;
    QString cardModel;

    static CLedScreenSummary Of(const CLedScreenObj& screen);
    // The communication text by mode: serial port and baud rate, GPRS mapping, network address
    // and port (direct UDP too), GPRS terminal and SIM, network server.
    static QString CommText(const CLedScreenObj& screen);
};
