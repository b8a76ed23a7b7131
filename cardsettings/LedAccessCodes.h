#pragma once

#include <QString>

// The access codes that guard the card-changing dialogs. They are settings of the profile
// (section "AccessCodes") with built-in defaults; they are compared in constant time and
// never logged or shown. Wrong entries make the next try wait longer.
class CLedAccessCodes
{
public:
    enum Kind
    {
        ScreenPara, // "ScreenParameter", default "403"
        Advanced,   // "Advanced", default "736"
        CommPara,   // "CommParameter", default "tormiq"
    };

    // The code of a kind from the profile at `profilePath`, or its default.
    static QString Code(Kind kind, const QString& profilePath);
    static QString DefaultCode(Kind kind);

    // Equal, character for character with case, taking the same time wherever the texts
    // differ; an empty code never matches.
    static bool Equal(const QString& typed, const QString& code);

    struct Match
    {
        bool ok = false;
        bool second = false; // matched the second code and not the first
    };
    // Compares with both codes (always both, so the time says nothing about which).
    static Match Check(const QString& typed, const QString& code1, const QString& code2);

    // The wait before the next try after `wrongEntries` wrong entries in a row, in ms:
    // none at first, then 1 s, doubling up to 30 s.
    static int DelayMs(int wrongEntries);

    // Wrong entries in a row in this run of the program (reset by a right one).
    static int WrongEntries();
    static void RecordWrongEntry();
    static void RecordRightEntry();
};
