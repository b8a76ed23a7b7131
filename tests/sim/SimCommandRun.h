#pragma once

// Running a command against the simulated card and reading what it notified, for the
// fixtures of the communication tests.
#include "comm/LedCmdObj.h"
#include "common/RecordingNotifier.h"

#include <QStringList>

// Runs a command to its end; returns its result.
inline int RunCommandToEnd(CLedCmdObj& cmd)
{
    cmd.Start();
    cmd.WaitForCompletion();
    return cmd.GetResult();
}

// The texts of one kind of notification for a screen, in order.
inline QStringList NotifiedTexts(const RecordingNotifier& notifier, RecordingNotifier::Kind kind,
                                 int screenId)
{
    QStringList out;
    for (const auto& c : notifier.Calls())
        if (c.kind == kind && c.screenId == screenId)
            out << c.text;
    return out;
}
