#pragma once

#include <QString>

class CLedCmdObj;

// What a card-setting dialog says when one of its commands has ended: the screen by name,
// the command's own text (done, failed or stopped) and, for a failure, why: the status code
// the command reported, or, when the card never took the connection, that no card answered.
// Commands run for any screen of the dialog, not only the main window's current one, so the
// dialog names the screen.
QString CommandOutcomeText(const CLedCmdObj& cmd, int result);
