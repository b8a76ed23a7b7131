#pragma once

#include "platform/LogFont.h"

#include <QString>
#include <functional>

// Process-wide values that the content objects share with the design surface and
// the application shell. They belong to the UI thread.

// The default font of new areas (height -16, default quality, face from
// SysConfig.ini [Def_Font] Name, set by the application at start-up).
const LogFontRecord& DefaultTextFont();
void SetDefaultTextFont(const LogFontRecord& font);

// The "Document" folder of the data folder, where new content files go.
QString DocumentDir();
// The project file: Project/project.kvp in the data folder.
QString ProjectFilePath();

// Name of the n-th serial port (0-based); empty when there is none. The
// communication layer may replace the provider; the default lists /dev.
QString GetSerialPortName(int index);
void SetSerialPortNameProvider(std::function<QString(int)> provider);
