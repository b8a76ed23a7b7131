#include "shell/ProfileFile.h"

#include "platform/DataFolder.h"

QString ProfilePath()
{
    return DataPath(QStringLiteral("Profile.ini"));
}
