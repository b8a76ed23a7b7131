/*
 * Supplies the icons for commands, tree nodes and the application. Names lead to SVG files in the
 * program's resources through Own, which caches the result; Command, Themed and App ask the
 * desktop theme first where a theme name exists and use the program's own drawing as the fallback.
 * Commands and nodes are turned into names by separate functions, so the names can be had without
 * creating an icon.
 */
#include "shell/ShellIcons.h"

#include "shell/MainCommands.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// The position is the node index. Areas stand in the order of the tree's add menu, not of the type
// codes: noise (type 9) is at 10 and dynamic (type 8) at 11, so adding 2 to the type code works
// only for types 0 to 7.
const char* const kNodeNames[] = {
    "screen",     "program",      "area-text",      "area-picture",     "area-animation",
    "area-clock", "area-date",    "area-countdown", "area-temperature", "area-humidity",
    "area-noise", "area-dynamic", "screen-offline",
};

QString OwnPath(const QString& name)
{
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

} // namespace

namespace ShellIcons {

QIcon Own(const QString& name)
{
    // Icons are shared by value; one per name keeps the rendered pixmaps cached once.
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    const QString path = OwnPath(name);
    // A name with no file gives a null icon, and that result is cached too, so the file is not
    // looked for again.
    QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    cache.insert(name, icon);
    return icon;
}

QIcon Themed(const QString& freedesktopName)
{
    return QIcon::fromTheme(freedesktopName, Own(freedesktopName));
}

// The first name is for the desktop theme, the second for the program's own file. A null theme
// name keeps the program's drawing whatever theme is active; two nulls mean the command has no
// icon. The pointers refer to string literals, so callers need not copy or free them.
IconNames CommandIconNames(int commandId)
{
    using namespace MainCmd;
    switch (commandId) {
    case FileNew: return {"document-new", "document-new"};
    case FileOpen: return {"document-open", "document-open"};
    case FileSave: return {"document-save", "document-save"};
    case FileSaveAs: return {"document-save-as", "document-save-as"};
    case AppExit: return {"application-exit", "application-exit"};
    case EditCut: return {"edit-cut", "edit-cut"};
    case EditCopy: return {"edit-copy", "edit-copy"};
    case EditPaste: return {"edit-paste", "edit-paste"};
    case EditDelete: return {"edit-delete", "edit-delete"};
    case HelpTopics: return {"help-contents", "help-contents"};
    case About: return {"help-about", "help-about"};
    case AddProgram: return {nullptr, "program"};
    case AlignUp: return {nullptr, "align-up"};
    case AlignDown: return {nullptr, "align-down"};
    case AlignLeft: return {nullptr, "align-left"};
    case AlignRight: return {nullptr, "align-right"};
    case PreviewStart: return {nullptr, "preview"};
    case PreviewStop: return {nullptr, "stop"};
    case SetScreenPara: return {nullptr, "screen-params"};
    case ResetPara: return {nullptr, "reset-params"};
    case SystemReset: return {nullptr, "reset"};
    case Timing: return {nullptr, "time-sync"};
    case Brightness: return {nullptr, "brightness"};
    case PowerTiming: return {nullptr, "timed-power"};
    case PowerOn: return {nullptr, "power-on"};
    case PowerOff: return {nullptr, "power-off"};
    case SendData: return {nullptr, "send"};
    case Voice: return {nullptr, "voice"};
    case SearchCard: return {nullptr, "search"};
    case NetworkConfig: return {nullptr, "network"};
    case ScreenTest: return {nullptr, "screen-test"};
    case UsbExport: return {nullptr, "usb"};
    case ServerSearch: return {nullptr, "server-search"};
    case Firmware: return {nullptr, "firmware"};
    case CommPara: return {nullptr, "comm-params"};
    case LoadFont: return {nullptr, "font-library"};
    case ModifyLocalIp: return {nullptr, "local-ip"};
    case TipOfDay: return {nullptr, "tip"};
    case OpenSendLog: return {nullptr, "send-log"};
    case ExtendLock: return {nullptr, "lock"};
    case Deadline: return {nullptr, "deadline"};
    case MacAddress: return {nullptr, "mac"};
    case StopCommand: return {"process-stop", "process-stop"};
    default: return {nullptr, nullptr};
    }
}

QIcon Command(int commandId)
{
    const IconNames n = CommandIconNames(commandId);
    if (!n.own)
        return QIcon();
    // Own runs before the theme lookup, so the fallback is loaded into the cache even when the
    // theme has the icon.
    if (n.theme)
        return QIcon::fromTheme(QString::fromLatin1(n.theme), Own(QString::fromLatin1(n.own)));
    return Own(QString::fromLatin1(n.own));
}

const char* NodeIconName(int index)
{
    // An index outside the table falls back to the screen icon: 12 gives "screen-offline", 13
    // gives "screen".
    if (index < 0 || index >= int(std::size(kNodeNames)))
        index = 0;
    return kNodeNames[index];
}

QIcon Node(int index)
{
    return Own(QString::fromLatin1(NodeIconName(index)));
}

QIcon App()
{
    return QIcon::fromTheme(QStringLiteral("korvelantis"), Own(QStringLiteral("korvelantis")));
}

QStringList OwnNames()
{
    QStringList names;
    for (const QString& file :
         QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}, QDir::Files))
        names.append(file.chopped(4));
    return names;
}

} // namespace ShellIcons
