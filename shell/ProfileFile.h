#pragma once

#include <QString>

// The program's settings profile (the INI file that stands for its registry key), in
// the data folder.
QString ProfilePath();
