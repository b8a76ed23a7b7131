#pragma once

#include <QString>
#include <QStringList>

// Whether a screen's node is marked as a GPRS terminal that is not online: only screens
// in the GPRS-terminal mode are marked. A terminal is online when its whole id is one of
// the online ids (never a part of a longer id); a screen without a terminal id counts as
// offline.
namespace OnlineMarking {

bool IsOffline(int commMode, const QString& terminalId, const QStringList& onlineIds);

} // namespace OnlineMarking
