#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The daily send log: one text file per local calendar day in a folder, "YYYY-MM-DD.txt",
// one numbered line per final command result, lines ending in CR LF, UTF-8. Past its line
// limit a day's file is moved aside to "YYYY-MM-DD.txt.1" (replacing an older one) and
// started again at line 1, so no entries are lost to the rotation. Each entry is written
// whole or not at all: a write that fails part way (a full disk, a file size limit) is taken
// back, so the file never holds half a line.
class CSendLog
{
public:
    using Clock = std::function<QDateTime()>;

    explicit CSendLog(const QString& folder, Clock clock = {}, int lineLimit = 40000);

    // Today's file.
    QString TodayPath() const;
    // Appends one line; false when the file cannot be written (the entry is skipped).
    bool Write(const QString& screenName, const QString& status);
    // After a failed Write: the reason, the first time only. Empty again until a Write has
    // succeeded, so a full disk is reported once and not for every entry.
    QString TakeFailureReport();

    // One line without its line end: "%5d" + 5 blanks, "YYYY-MM-DD HH:MM:SS" + 9 blanks,
    // the name, 6 blanks, the status.
    static QString FormatLine(int number, const QDateTime& when, const QString& screenName,
                              const QString& status);

private:
    QString m_folder;
    Clock m_clock;
    int m_lineLimit;
    QString m_failure;        // why the last Write failed; empty after a success
    bool m_bReported = false; // m_failure was handed out
};
