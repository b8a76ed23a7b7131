#pragma once

#include <QString>

// The text shown for a card command's status code. `hasScreen` says whether the
// notification named a screen (its name and program limit are then given); `sendMode`
// is the main window's send mode at the time of handling (0 single, 1 cluster).
// `networkLink` says the screen is reached over a network: a card that does not answer
// is then a failed network connection, not a serial cable to check.
QString StatusCodeText(int code, bool hasScreen, const QString& screenName, int maxPrograms, int sendMode,
                       bool networkLink = false);
