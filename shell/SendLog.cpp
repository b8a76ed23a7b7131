#include "shell/SendLog.h"

#include <QDir>
#include <QFile>

CSendLog::CSendLog(const QString& folder, Clock clock, int lineLimit)
    : m_folder(folder),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_lineLimit(lineLimit)
{}

QString CSendLog::TodayPath() const
{
    return QDir(m_folder).filePath(m_clock().date().toString(QStringLiteral("yyyy-MM-dd")) +
                                   QStringLiteral(".txt"));
}

QString CSendLog::FormatLine(int number, const QDateTime& when, const QString& screenName,
                             const QString& status)
{
    return QStringLiteral("%1     ").arg(number, 5) + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral("         ") + screenName + QStringLiteral("      ") + status;
}

bool CSendLog::Write(const QString& screenName, const QString& status)
{
    const QDateTime now = m_clock();
    const QString path =
        QDir(m_folder).filePath(now.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
    QDir().mkpath(m_folder);

    int lines = 0;
    {
        QFile in(path);
        if (in.open(QIODevice::ReadOnly)) {
            while (!in.atEnd()) {
                in.readLine();
                ++lines;
            }
        }
    }
    if (lines > m_lineLimit) {
        const QString old = path + QStringLiteral(".1");
        QFile::remove(old);
        if (!QFile::rename(path, old))
            return false; // keep the full file rather than lose it
        lines = 0;
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray line =
        (FormatLine(lines + 1, now, screenName, status) + QStringLiteral("\r\n")).toUtf8();
    return out.write(line) == line.size();
}
