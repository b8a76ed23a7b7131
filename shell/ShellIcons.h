#pragma once

#include <QIcon>
#include <QString>

// Icons of the program: standard actions from the desktop's icon theme with a drawn
// fallback, and the sign-specific icons (tree nodes, area kinds) drawn by us.
namespace ShellIcons {
// A theme icon by freedesktop name, or a drawn fallback with the given letter.
QIcon Themed(const QString& themeName, const QString& fallbackLetter);
// Tree node icon 0-12 (screen, program, the ten area kinds, offline terminal).
QIcon Node(int index);
// The program's own icon.
QIcon App();
} // namespace ShellIcons
