#pragma once

#include <QString>
#include <QStringList>

// The outcome of a USB folder export step: success, or the path that could not be
// written and why. Warnings name content that was written blank (a content file that
// could not be read) without stopping the export.
struct tagUsbExportResult
{
    bool bOk = true;
    QString strPath;   // the folder or file that failed
    QString strReason; // why, for the caller to show
    QStringList warnings;

    static tagUsbExportResult Failure(const QString& path, const QString& reason)
    {
        tagUsbExportResult r;
        r.bOk = false;
        r.strPath = path;
        r.strReason = reason;
        return r;
    }
    explicit operator bool() const { return bOk; }
    // Takes the outcome of the next step, keeping the warnings gathered so far.
    void Follow(const tagUsbExportResult& step)
    {
        bOk = step.bOk;
        strPath = step.strPath;
        strReason = step.strReason;
        warnings += step.warnings;
    }
};
