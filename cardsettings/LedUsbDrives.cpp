/*
 * Collects the folders a USB export can write to. List() walks the mounted volumes, has each
 * volume's device judged through sysfs, and then appends the folders named in the settings file,
 * leaving out paths it already holds. Nothing is cached, so each call sees the drives as they are
 * at that moment.
 */
#include "cardsettings/LedUsbDrives.h"

#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace {

// A path component of a USB controller or port ("usb1", "1-1", "1-1.4:1.0" sit below it).
bool BelowUsb(const QString& devicePath)
{
    static const QRegularExpression usbBus(QStringLiteral("^usb\\d+$"));
    // The whole component has to match: "usb1" does, "1-1.4:1.0" does not.
    for (const QString& part : devicePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (usbBus.match(part).hasMatch())
            return true;
    }
    return false;
}

} // namespace

bool CLedUsbDrives::IsRemovableDevice(const QString& device, const QString& sysRoot)
{
    // /dev/disk/by-... and /dev/mapper/... are links to the kernel's own name.
    const QString resolved = QFileInfo(device).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist; the cleaned text then stands
    // in.
    const QString dev = resolved.isEmpty() ? QDir::cleanPath(device) : resolved;
    if (!dev.startsWith(QStringLiteral("/dev/")))
        return false; // tmpfs, overlay, network file systems
    const QString name = QFileInfo(dev).fileName();
    // The class entry is a link into the device tree. Resolved, sdb1 becomes a path like
    // .../usb1/1-1/.../block/sdb/sdb1, which shows both its disk and its bus.
    const QString block = QFileInfo(sysRoot + QStringLiteral("/class/block/") + name).canonicalFilePath();
    if (block.isEmpty())
        return false;
    // A partition's disk is the folder above it.
    const QString disk =
        QFileInfo::exists(block + QStringLiteral("/partition")) ? QFileInfo(block).path() : block;
    // The attribute belongs to the whole disk, so for sdb1 it is read from the sdb folder.
    QFile removable(disk + QStringLiteral("/removable"));
    if (removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1")
        return true;
    // USB hard disks usually report 0 above, so their place in the tree decides. The root is cut
    // off first, so that its own folder names do not count.
    return BelowUsb(disk.mid(sysRoot.size()));
}

QStringList CLedUsbDrives::ExtraFolders()
{
    const QString setting = GetPrivateProfileString(QStringLiteral("Usb"), QStringLiteral("ExtraDrives"),
                                                    QString(), DataPath(QStringLiteral("SysConfig.ini")));
    QStringList folders;
    for (const QString& part : setting.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Cleaning before the comparison makes "/a/" and "/a" one entry, and a blank part between
        // two semicolons drops out.
        const QString path = QDir::cleanPath(part.trimmed());
        if (!path.isEmpty() && QFileInfo(path).isDir() && !folders.contains(path))
            folders << path;
    }
    return folders;
}

QStringList CLedUsbDrives::List()
{
    QStringList drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        if (IsRemovableDevice(QString::fromLocal8Bit(volume.device())) && !drives.contains(volume.rootPath()))
            drives << volume.rootPath();
    }
    for (const QString& folder : ExtraFolders()) {
        if (!drives.contains(folder))
            drives << folder;
    }
    return drives;
}
