#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Converts a word-processor document to RTF with the office suite in headless mode: the
// converter runs with an argument list (never a shell), a throw-away profile folder and a
// time-out, and writes into a private temporary folder that is removed afterwards.
//
// The converter is `soffice` from PATH, or the program named by SCRIVANE_CONVERTER, or the
// one set with setProgram (tests use a stand-in).
class WordDocConverter
{
public:
    static constexpr int kDefaultTimeoutMs = 120 * 1000;

    // Returns 0 (S_OK) with the RTF in *rtf, or the failure: no converter, a document that
    // does not exist, a conversion that failed or timed out.
    static int32_t ConvertWordDocToRtf(const QString& path, QByteArray* rtf);
    // The same for any file the office suite reads, into `format` (its output filter's
    // extension, such as "rtf" or "png"); output larger than `maxBytes` fails.
    static int32_t ConvertFile(const QString& path, const QString& format, QByteArray* out, qint64 maxBytes);
    // Several files in one run of the converter (its start-up is most of the time), bounded
    // by one time-out: 0 (S_OK) when it ran, with (*out)[i] the output of paths[i], empty
    // when that file gave none or one larger than `maxBytes`. The files' base names must
    // differ, since the outputs are named after them.
    static int32_t ConvertFiles(const QStringList& paths, const QString& format, std::vector<QByteArray>* out,
                                qint64 maxBytes);

    // The converter program, or an empty string when none is installed.
    static QString program();
    // Sets the converter program; an empty string goes back to the default.
    static void setProgram(const QString& program);
    static int timeoutMs();
    static void setTimeoutMs(int ms);
};
