/*
 * Runs an external converter over one or more documents and reads what it wrote back into memory.
 * ConvertWordDocToRtf and ConvertFile are narrower forms of ConvertFiles, which holds the whole
 * sequence: find the program, check every input, prepare a temporary folder, start the process,
 * wait, then collect the outputs. The program name and the time-out are process-wide settings
 * under one mutex, read anew for each run, so a change applies to later runs.
 */
#include "WordDocConverter.h"

#include "RtfReader.h"
#include "ScrivaneCodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Guards g_program and g_timeoutMs; it is held just long enough to copy or assign one of them.
QMutex g_settingsMutex;
QString g_program;
int g_timeoutMs = WordDocConverter::kDefaultTimeoutMs;

// Ends a converter that is still running and everything it started (it runs in a
// process group of its own).
void killGroup(qint64 pid)
{
    // A negative pid addresses a whole process group. Zero has to be kept out: QProcess reports 0
    // when nothing runs, and kill(0) would signal the caller's own group.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
}

} // namespace

QString WordDocConverter::program()
{
    // Copied under the lock so that the file system search below runs without holding it.
    QString configured;
    {
        QMutexLocker lock(&g_settingsMutex);
        configured = g_program;
    }
    if (configured.isEmpty())
        configured = qEnvironmentVariable("SCRIVANE_CONVERTER");
    // A configured name that cannot be found gives an empty string; the search does not fall back
    // to soffice.
    if (!configured.isEmpty()) {
        const QFileInfo info(configured);
        if (info.isAbsolute())
            return info.isExecutable() ? configured : QString();
        return QStandardPaths::findExecutable(configured);
    }
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

void WordDocConverter::setProgram(const QString& program)
{
    QMutexLocker lock(&g_settingsMutex);
    g_program = program;
}

int WordDocConverter::timeoutMs()
{
    QMutexLocker lock(&g_settingsMutex);
    return g_timeoutMs;
}

void WordDocConverter::setTimeoutMs(int ms)
{
    QMutexLocker lock(&g_settingsMutex);
    // Zero or a negative value restores the default, so QProcess never gets -1, which would mean
    // waiting without limit.
    g_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

int32_t WordDocConverter::ConvertWordDocToRtf(const QString& path, QByteArray* rtf)
{
    return ConvertFile(path, QStringLiteral("rtf"), rtf, RtfReader().limits().maxLength);
}

int32_t WordDocConverter::ConvertFile(const QString& path, const QString& format, QByteArray* rtf,
                                      qint64 maxBytes)
{
    if (!rtf)
        return ScrivaneCodes::kPointer;
    std::vector<QByteArray> out;
    const int32_t result = ConvertFiles({path}, format, &out, maxBytes);
    if (result != ScrivaneCodes::kOk)
        return result;
    // ConvertFiles answers kOk even when a document gave no output, so an empty entry is turned
    // into a failure here.
    if (out.empty() || out.front().isEmpty())
        return ScrivaneCodes::kFail;
    *rtf = std::move(out.front());
    return ScrivaneCodes::kOk;
}

int32_t WordDocConverter::ConvertFiles(const QStringList& paths, const QString& format,
                                       std::vector<QByteArray>* out, qint64 maxBytes)
{
    if (!out)
        return ScrivaneCodes::kPointer;
    // Sized before the other checks, so the vector has one entry per path on every later return,
    // failures included.
    out->assign(size_t(paths.size()), QByteArray());
    const QString converter = program();
    // Tested before the empty list, so no paths and no converter gives kNoConverter, not kOk.
    if (converter.isEmpty())
        return ScrivaneCodes::kNoConverter;
    if (paths.isEmpty())
        return ScrivaneCodes::kOk;
    QStringList inputs;
    // One bad path refuses the whole batch before any process is started.
    for (const QString& path : paths) {
        const QFileInfo input(path);
        if (path.isEmpty() || !input.isFile())
            return ScrivaneCodes::kFileNotFound;
        if (!input.isReadable())
            return ScrivaneCodes::kAccessDenied;
        // The process runs with the temporary folder as its working directory, where a relative
        // path would no longer find the document.
        inputs << input.absoluteFilePath();
    }

    // Declared before the process, so on return the process object is destroyed first and the
    // folder is removed after it.
    QTemporaryDir work;
    if (!work.isValid())
        return ScrivaneCodes::kFail;
    const QString profile = work.filePath(QStringLiteral("profile"));
    const QString outDir = work.filePath(QStringLiteral("out"));
    if (!QDir().mkpath(profile) || !QDir().mkpath(outDir))
        return ScrivaneCodes::kFail;

    // The documents go last and as absolute paths, so none can ever read as an option.
    const QStringList arguments =
        QStringList{
            QStringLiteral("-env:UserInstallation=") +
                QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
            QStringLiteral("--headless"),
            QStringLiteral("--norestore"),
            QStringLiteral("--nologo"),
            QStringLiteral("--nodefault"),
            QStringLiteral("--nolockcheck"),
            QStringLiteral("--convert-to"),
            format,
            QStringLiteral("--outdir"),
            outDir,
        } +
        inputs;

    QProcess process;
    process.setProgram(converter);
    process.setArguments(arguments);
    process.setWorkingDirectory(work.path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Makes the child the leader of a new group whose id equals its pid, which killGroup relies
    // on.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start();
    if (!process.waitForStarted())
        return ScrivaneCodes::kNoConverter;
    if (!process.waitForFinished(timeoutMs())) {
        // The converter is still running, so its process id still names its group.
        killGroup(process.processId());
        process.kill();
        // Waits up to five seconds for the killed process to be reaped.
        process.waitForFinished(5000);
        return ScrivaneCodes::kTimeout;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return ScrivaneCodes::kFail;

    const QDir outFolder(outDir);
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // Drops just the last suffix: "plan.v2.doc" with format "rtf" is looked for as
        // "plan.v2.rtf".
        QString output =
            outFolder.filePath(QFileInfo(inputs[i]).completeBaseName() + QLatin1Char('.') + format);
        // Limited to a single input, since with several there is no telling which document a
        // differently named file came from.
        if (!QFileInfo(output).isFile() && inputs.size() == 1) {
            // One document: whatever single file the converter named otherwise.
            const QStringList produced = outFolder.entryList({QStringLiteral("*.") + format}, QDir::Files);
            if (produced.size() == 1)
                output = outFolder.filePath(produced.first());
        }
        QFile file(output);
        // A missing or oversized output leaves its entry empty, and the remaining documents are
        // still collected.
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
            continue;
        (*out)[size_t(i)] = file.read(maxBytes + 1);
        // Reading one byte past the limit reveals a file that grew after the size check.
        if ((*out)[size_t(i)].size() > maxBytes)
            (*out)[size_t(i)].clear();
    }
    return ScrivaneCodes::kOk;
}
