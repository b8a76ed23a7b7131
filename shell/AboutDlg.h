#pragma once

#include "forms/LedDialog.h"

// The about box: the program's name, its release date and its file version, both from the
// build (shell/BuildVersion.h, made by CMake).
class CAboutDlg : public CLedDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    struct VersionTexts
    {
        QString releaseDate; // "发布日期"
        QString fileVersion; // "文件版本"
    };
    // The texts shown for a build's version values; without version values, the fixed
    // "2, 1 Beta" and "2, 1, 10, 15".
    static VersionTexts ShownVersion(const QString& fileVersion, const QString& releaseDate);
    // This build's values.
    static VersionTexts BuildVersion();
};
