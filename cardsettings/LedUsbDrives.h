#pragma once

#include <QString>
#include <QStringList>

// The removable drives the USB export can write to: every mounted volume whose block
// device the kernel marks removable or that hangs below a USB controller, then the folders
// of the setting [Usb] ExtraDrives in SysConfig.ini (separated by ';'), which stand in for
// drives where there is none (tests, a card reader the kernel calls fixed).
class CLedUsbDrives
{
public:
    // The root folders of the drives, mounted volumes first in mount order.
    static QStringList List();
    // Whether the block device (a /dev path, symbolic links allowed) is removable or on USB,
    // judged from the sysfs tree at `sysRoot`.
    static bool IsRemovableDevice(const QString& device, const QString& sysRoot = QStringLiteral("/sys"));
    // The existing folders of the setting.
    static QStringList ExtraFolders();
};
