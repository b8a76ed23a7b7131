/*
 * Keeps the default font and the serial port provider in function-local statics, created on first
 * use, and builds the data folder paths on request. A port name comes from the installed provider.
 * Without one, it is picked by index from a sorted listing of /dev.
 */
#include "model/ModelGlobals.h"

#include "platform/DataFolder.h"

#include <QCollator>
#include <QDir>
#include <QMutex>

namespace {

LogFontRecord BuiltinDefaultFont()
{
    LogFontRecord rec;
    rec.lf.lfHeight = -16;
    rec.lf.lfWeight = 400;  // normal
    rec.lf.lfCharSet = 134; // GB2312
    const char16_t face[] = u"WenQuanYi Zen Hei Sharp";
    // Copies at most 31 characters and stops before the literal's own terminator.
    for (size_t i = 0; i + 1 < sizeof(face) / sizeof(face[0]) && i < 31; ++i)
        rec.lf.lfFaceName[i] = face[i];
    return rec;
}

LogFontRecord& DefaultFontStorage()
{
    static LogFontRecord font = BuiltinDefaultFont();
    return font;
}

QMutex g_portProviderLock;
std::function<QString(int)>& PortProvider()
{
    static std::function<QString(int)> provider;
    return provider;
}

QString ListedSerialPort(int index)
{
    QDir dev(QStringLiteral("/dev"));
    // QDir::System is needed because device nodes are not regular files.
    QStringList names = dev.entryList({"ttyS*", "ttyUSB*", "ttyACM*"}, QDir::System | QDir::Files);
    QCollator collator;
    // Numeric mode sorts ttyS2 before ttyS10; plain text order would reverse them.
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    if (index < 0 || index >= names.size())
        return QString();
    return names.at(index);
}

} // namespace

const LogFontRecord& DefaultTextFont()
{
    return DefaultFontStorage();
}

void SetDefaultTextFont(const LogFontRecord& font)
{
    DefaultFontStorage() = font;
}

QString DocumentDir()
{
    // Made when missing: a file chooser started in a folder that does not exist offers the
    // folder's name as the file name ("Document").
    const QString dir = DataPath(QStringLiteral("Document"));
    QDir().mkpath(dir);
    return dir;
}

QString ProjectFilePath()
{
    return DataPath(QStringLiteral("Project/project.kvp"));
}

QString GetSerialPortName(int index)
{
    std::function<QString(int)> provider;
    {
        // The provider is copied under the lock and called after its release, so one that installs
        // another provider does not deadlock.
        QMutexLocker lock(&g_portProviderLock);
        provider = PortProvider();
    }
    return provider ? provider(index) : ListedSerialPort(index);
}

void SetSerialPortNameProvider(std::function<QString(int)> provider)
{
    QMutexLocker lock(&g_portProviderLock);
    PortProvider() = std::move(provider);
}
