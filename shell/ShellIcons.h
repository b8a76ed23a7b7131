#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// Icons of the program. Standard commands take the desktop theme's icon by its freedesktop
// name; everything the theme has no name for (area kinds, card commands, preview, align,
// tree nodes) is one of our own, drawn on a 16-pixel grid (resources/icons, compiled in).
// Our own set also holds a fallback for every theme name we use, so nothing is blank
// without a theme.
namespace ShellIcons {
// One of our own icons by name (":/icons/<name>.svg"); a null icon for an unknown name.
QIcon Own(const QString& name);
// The theme's icon of a freedesktop name, else our own icon of that name.
QIcon Themed(const QString& freedesktopName);

// The icon of a main-window command: the theme's name (null: ours only) and our own
// name (null: the command has no icon).
struct IconNames
{
    const char* theme;
    const char* own;
};
IconNames CommandIconNames(int commandId);
QIcon Command(int commandId);

// Tree node icon 0-12 (screen, program, the ten area kinds by their icon index, offline
// terminal): its name and icon.
const char* NodeIconName(int index);
QIcon Node(int index);
// The program's own icon.
QIcon App();
// The names of all our own icons.
QStringList OwnNames();
} // namespace ShellIcons
