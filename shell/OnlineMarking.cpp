/*
 * Decides whether a screen counts as offline by comparing its trimmed terminal id, whole and
 * case-sensitive, with each trimmed online id.
 */
#include "shell/OnlineMarking.h"

#include "model/LedScreenObj.h"

namespace OnlineMarking {

bool IsOffline(int commMode, const QString& terminalId, const QStringList& onlineIds)
{
    if (commMode != COMM_MODE_GPRS_TERMINAL)
        return false;
    const QString id = terminalId.trimmed();
    // Tested before the loop, so a blank online entry cannot match a blank id.
    if (id.isEmpty())
        return true;
    for (const QString& online : onlineIds) {
        if (online.trimmed() == id)
            return false;
    }
    return true;
}

} // namespace OnlineMarking
