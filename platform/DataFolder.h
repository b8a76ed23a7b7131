#pragma once

#include <QString>

// Where the program writes: $KORVELANTIS_HOME, else $XDG_DATA_HOME/Korvelantis
// (~/.local/share/Korvelantis). Created on first use.
QString DataFolder();
// A path inside the data folder ("SysConfig.ini", "Project/project.kvp", ...).
QString DataPath(const QString& relative);
// Copies the shipped read-only defaults (INI files, tips, language files) into the data
// folder where they are missing. `shippedDir` is where they are installed. ScanMode.ini is
// not copied: it is read where it is installed, and a data folder's file overrides it by key.
void EnsureDataDefaults(const QString& shippedDir);
// Reduces a name to a safe file name: no separators, no "." or "..", no control characters.
QString SafeFileName(const QString& name);
// Whether a file or folder exists.
bool FileExists(const QString& path);
// Whether two paths, neither empty, name the same file (compared as absolute paths).
bool SamePath(const QString& a, const QString& b);
