/*
 * Turns an OpenDocument spreadsheet into cell texts by running soffice to convert it to .xlsx in a
 * temporary folder and handing the result to CXlsxSheetReader. The program, the input file and the
 * folder are checked first, then the child process runs under a deadline and its exit is judged
 * before its output is read. The folder is removed when Read returns, so the converted file has to
 * be read within the same call.
 */
#include "tables/OdsSheetReader.h"

#include "tables/XlsxSheetReader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>
#include <unistd.h>

QString COdsSheetReader::Converter()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool COdsSheetReader::Read(const QString& path, CSheetData& sheet, QString* error)
{
    sheet = CSheetData();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString program = Converter();
    if (program.isEmpty())
        return fail(QStringLiteral("no office suite installed"));
    const QFileInfo input(path);
    if (!input.isFile())
        return fail(QStringLiteral("file not found"));
    if (input.size() > m_limits.fileBytes)
        return fail(QStringLiteral("%1 bytes").arg(input.size()));
    QTemporaryDir work;
    const QString profile = work.filePath(QStringLiteral("profile"));
    const QString outDir = work.filePath(QStringLiteral("out"));
    // isValid is tested first, so mkpath is not tried when the temporary folder could not be
    // created.
    if (!work.isValid() || !QDir().mkpath(profile) || !QDir().mkpath(outDir))
        return fail(QStringLiteral("no temporary folder"));
    QProcess process;
    process.setProgram(program);
    // The document goes last and as an absolute path, so it never reads as an option.
    process.setArguments(
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
         QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"),
         QStringLiteral("xlsx"), QStringLiteral("--outdir"), outDir, input.absoluteFilePath()});
    process.setWorkingDirectory(work.path());
    // With the null device on all three streams the child cannot wait for input, and its output
    // does not pile up in QProcess.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // setsid gives the child a process group whose id equals its pid; the group kill after a
    // time-out depends on that.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start();
    if (!process.waitForStarted())
        return fail(QStringLiteral("the office suite did not start"));
    if (!process.waitForFinished(kTimeoutMs)) {
        // A negative pid signals the whole group, including processes soffice has started. The
        // test matters because processId is 0 once the child is gone, and kill(0) would hit this
        // program's own group.
        if (process.processId() > 0)
            ::kill(-pid_t(process.processId()), SIGKILL);
        process.kill();
        process.waitForFinished(5000);
        return fail(QStringLiteral("the conversion took too long"));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(QStringLiteral("the conversion failed"));
    // completeBaseName drops only the last suffix, so "a.b.ods" is looked for as "a.b.xlsx".
    const QString output = QDir(outDir).filePath(input.completeBaseName() + QStringLiteral(".xlsx"));
    CXlsxSheetReader xlsx;
    xlsx.SetLimits(m_limits);
    return xlsx.Read(output, sheet, error);
}
