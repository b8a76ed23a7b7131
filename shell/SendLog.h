#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The daily send log: one text file per local calendar day in a folder, "YYYY-MM-DD.txt",
// one numbered line per final command result, lines ending in CR LF, UTF-8. Past its line
// limit a day's file is moved aside to "YYYY-MM-DD.txt.1" (replacing an older one) and
// started again at line 1, so no entries are lost to the rotation.
class CSendLog
{
public:
    using Clock = std::function<QDateTime()>;

    explicit CSendLog(const QString& folder, Clock clock = {}, int lineLimit = 40000);

    // Today's file.
    QString TodayPath() const;
    // Appends one line; false when the file cannot be written (the entry is skipped).
    bool Write(const QString& screenName, const QString& status);

    // One line without its line end: "%5d" + 5 blanks, "YYYY-MM-DD HH:MM:SS" + 9 blanks,
    // the name, 6 blanks, the status.
    static QString FormatLine(int number, const QDateTime& when, const QString& screenName,
                              const QString& status);

private:
    QString m_folder;
    Clock m_clock;
    int m_lineLimit;
};
