/*
 * Carries one address change through a fixed chain of nmcli runs: ask whether NetworkManager is
 * running, look up the adapter's connection UUID, store the new IPv4 settings in that connection,
 * bring it up, then poll the adapter for the address. A step starts only when the one before it
 * succeeded; otherwise the outcome is returned as it stands. The calling thread is blocked
 * throughout, and the stop flag is looked at during nmcli waits, between the two changing commands
 * and while polling.
 */
#include "cardsettings/LedLocalAddressChange.h"

#include "cardsettings/LedLocalAdapters.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace {

const QString kProgram = QStringLiteral("nmcli");

struct RunResult
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// A run that could not start or had to be killed keeps `finished` false, so Succeeded() refuses it
// whatever the exit code. With a null `stop` only the time limit can cut the run short.
RunResult RunNmcli(const QStringList& args, int timeoutMs, const std::atomic<bool>* stop)
{
    RunResult r;
    QProcess p;
    p.setProgram(kProgram);
    p.setArguments(args);
    // With the null device as input, a read by nmcli meets end of file at once instead of waiting
    // on an open pipe.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(5000)) {
        r.err = p.errorString();
        return r;
    }
    QElapsedTimer t;
    t.start();
    // Waiting in slices of 100 ms lets the stop flag and the time limit be noticed soon.
    // waitForFinished() also returns false for a process that has already ended, so the state is
    // tested too; without that the loop would idle until the limit.
    while (!p.waitForFinished(100)) {
        if ((stop && stop->load()) || t.elapsed() > timeoutMs || p.state() == QProcess::NotRunning) {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(2000);
                r.err = QStringLiteral("nmcli: no answer in time");
                return r;
            }
            break;
        }
    }
    r.finished = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput().left(64 * 1024)).trimmed();
    r.err = QString::fromLocal8Bit(p.readAllStandardError().left(64 * 1024)).trimmed();
    return r;
}

QString ErrorOf(const RunResult& r)
{
    QString text = !r.err.isEmpty() ? r.err : r.out;
    if (text.isEmpty())
        text = QStringLiteral("nmcli: exit status %1").arg(r.exitCode);
    return text.left(1000);
}

bool Succeeded(const RunResult& r)
{
    return r.finished && r.exitCode == 0;
}

} // namespace

bool CLedLocalAddressChange::IsAvailable()
{
    return !QStandardPaths::findExecutable(kProgram).isEmpty();
}

QStringList CLedLocalAddressChange::RunningArgs()
{
    return {QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("RUNNING"), QStringLiteral("general")};
}

QStringList CLedLocalAddressChange::ConnectionArgs(const QString& adapter)
{
    return {QStringLiteral("-g"), QStringLiteral("GENERAL.CON-UUID"), QStringLiteral("device"),
            QStringLiteral("show"), adapter};
}

QStringList CLedLocalAddressChange::ModifyArgs(const QString& uuid, const tagLocalAddressRequest& r)
{
    // Method, address and gateway go into one command so that they change together. For automatic
    // addressing the empty values clear a static address left in the connection; a static request
    // joins address and prefix, ending in "/24" for prefix 24.
    QStringList args = {QStringLiteral("connection"), QStringLiteral("modify"), QStringLiteral("uuid"), uuid};
    if (r.dhcp)
        args << QStringLiteral("ipv4.method") << QStringLiteral("auto") << QStringLiteral("ipv4.addresses")
             << QString() << QStringLiteral("ipv4.gateway") << QString();
    else
        args << QStringLiteral("ipv4.method") << QStringLiteral("manual") << QStringLiteral("ipv4.addresses")
             << QStringLiteral("%1/%2").arg(r.ip).arg(r.prefix) << QStringLiteral("ipv4.gateway")
             << r.gateway;
    return args;
}

QStringList CLedLocalAddressChange::UpArgs(const QString& uuid)
{
    return {QStringLiteral("--wait"), QString::number(kUpWaitSeconds), QStringLiteral("connection"),
            QStringLiteral("up"),     QStringLiteral("uuid"),          uuid};
}

bool CLedLocalAddressChange::IsAdapterName(const QString& name)
{
    // A leading hyphen would be read as an option. The length is counted in encoded bytes, not
    // characters, because Linux limits interface names to 15 bytes.
    if (name.isEmpty() || name.startsWith(QLatin1Char('-')) || name.toLocal8Bit().size() > 15)
        return false;
    for (QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

CLedLocalAddressChange::tagOutcome CLedLocalAddressChange::Run(const tagLocalAddressRequest& request,
                                                               const std::atomic<bool>* stop)
{
    tagOutcome o;
    if (!IsAdapterName(request.adapter)) {
        o.error = QStringLiteral("nmcli: not an adapter name");
        return o;
    }
    if (!IsAvailable()) {
        o.available = false;
        return o;
    }
    const RunResult running = RunNmcli(RunningArgs(), 10000, stop);
    if (!Succeeded(running) || running.out != QLatin1String("running")) {
        o.available = false;
        return o;
    }
    const RunResult connection = RunNmcli(ConnectionArgs(request.adapter), 10000, stop);
    if (!Succeeded(connection)) {
        o.error = ErrorOf(connection);
        return o;
    }
    const QString uuid = connection.out.section(QLatin1Char('\n'), 0, 0).trimmed();
    // A value starting with a hyphen counts as no connection as well, so it cannot reach the next
    // commands as an option.
    if (uuid.isEmpty() || uuid.startsWith(QLatin1Char('-'))) {
        o.error = QStringLiteral("nmcli: %1: no connection").arg(request.adapter);
        return o;
    }
    // The settings must be stored before the connection is brought up, since bringing it up is
    // what applies them. A failed modify therefore skips the second command.
    for (const QStringList& args : {ModifyArgs(uuid, request), UpArgs(uuid)}) {
        if (stop && stop->load())
            return o;
        // The limit is (30 + 10) * 1000 = 40000 ms, longer than the 30 seconds given to nmcli
        // itself, so nmcli can report its own timeout before it is killed.
        const RunResult r = RunNmcli(args, (kUpWaitSeconds + 10) * 1000, stop);
        if (!Succeeded(r)) {
            o.error = ErrorOf(r);
            return o;
        }
    }
    // Success only once the adapter holds the address.
    QElapsedTimer t;
    t.start();
    for (;;) {
        // The adapter is looked at before the clock and the stop flag, so at least one look is
        // made. With automatic addressing the new address is not known beforehand, hence the empty
        // text.
        if (CLedLocalAdapters::HasAddress(request.adapter, request.dhcp ? QString() : request.ip)) {
            o.ok = true;
            return o;
        }
        if (t.elapsed() > kAddressWaitMs || (stop && stop->load()))
            return o;
        QThread::msleep(100);
    }
}
