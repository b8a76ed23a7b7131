#pragma once

// The shared base of the communication test fixtures: a data folder of its own, a
// recording notifier, running a command against the simulated card and reading what it
// notified.
#include "comm/commands/LedCmdObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempHome.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

// Bytes as "01 A4 10 ..." for readable comparisons.
inline std::string Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

class SimCommandTest : public ::testing::Test
{
protected:
    // Runs a command to its end; returns its result.
    static int Run(CLedCmdObj& cmd)
    {
        cmd.Start();
        cmd.WaitForCompletion();
        return cmd.GetResult();
    }
    // The status texts and send-log texts posted for a screen, in order.
    QStringList Statuses(int screenId) const { return Texts(RecordingNotifier::Kind::cmdStatus, screenId); }
    QStringList SendLogs(int screenId) const { return Texts(RecordingNotifier::Kind::sendLog, screenId); }

    TempHome m_home;
    RecordingNotifier m_notifier;

private:
    QStringList Texts(RecordingNotifier::Kind kind, int screenId) const
    {
        QStringList out;
        for (const auto& c : m_notifier.Calls())
            if (c.kind == kind && c.screenId == screenId)
                out << c.text;
        return out;
    }
};
