#pragma once

#include <QString>

// The program's settings profile (the INI file that stands for its registry key), in
// the data folder.
QString ProfilePath();
// Where the shipped read-only files (language files, default INI files, the manual) are
// installed: ../share/korvelantis from the program's folder, in the build tree as once installed.
QString ShippedDataDir();
