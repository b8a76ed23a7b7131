#pragma once

#include <QString>
#include <QStringList>

class CLedScreenObj;
struct tagScanInfo;
struct tagScanModeValues;

// The scan-mode file, ScanMode.ini: per scan group (section "0" to "5") and mode i, key i + 1
// holds the five scan values S,R,F,P,C and key "ScanRule<i + 1>" the wiring rule; section "5"
// holds the user's custom modes (Count, NAME0, NAME1, ...).
//
// Two files make it: the one shipped read-only with the program, and one in the data folder
// that overrides it key by key (a card maker's file dropped there wins). The program writes
// only section "5", and only into the data folder's file. A key neither file has reads as
// "16,16,16,16,1".
//
// This is the one reader: the pages, the dialogs and the commands all go through it.
class CScanModeFile
{
public:
    static constexpr int kCustomGroup = 5;
    // The mode byte carries the mode in four bits.
    static constexpr int kMaxCustomModes = 16;
    static constexpr int kRuleValues = 32;

    // The shipped file (by default ../share/korvelantis/ScanMode.ini from the program).
    static void SetShippedPath(const QString& path);
    static QString ShippedPath();
    // The data folder's file.
    static QString UserPath();

    // A value of the data folder's file, else of the shipped file, else `def`.
    static QString Value(const QString& section, const QString& key, const QString& def);

    // The five values and the rule of (group, mode); missing pieces are 0.
    static void ReadScanRule(int group, int mode, tagScanInfo& info);
    // Sets the screen's group and mode and everything derived from them: the five values and
    // the rule, the rows per data line and the data flow.
    static void ApplyScanMode(CLedScreenObj& screen, int group, int mode);
    // Fills the values and the rule of the screen's own group and mode (after a project load).
    static void LoadScanInfo(CLedScreenObj& screen);

    // Modes of a group: the built-in counts, the custom Count for group 5 (at most the
    // kMaxCustomModes the card takes), 0 for any other.
    static int ModeCount(int group);
    // The names ModeName gives for every mode of the group, the files read once.
    static QStringList ModeNames(int group);
    // The built-in name (Simplified Chinese, whatever the language) of a mode of group 0-4.
    static QString BuiltinModeName(int group, int mode);
    // The name shown: the built-in name in the current language, or the custom name ("NO"
    // when missing).
    static QString ModeName(int group, int mode);
    // Rows per data line: for a built-in mode the N of "带N行" in its name (8, 4 or 16 when it
    // has none, by group); for a custom mode its R.
    static int RowsPerLine(int group, int mode, const tagScanInfo& info);
    // 1 when a built-in mode's name contains "下"; for a custom mode 1 when its first rule row
    // is not 0 (the down snake starts at the bottom fold).
    static int DataFlow(int group, int mode, const tagScanInfo& info);

    // Why the card cannot take the values and rule of (group, mode): a value outside the byte
    // it is sent in, with the key of the file it came from; empty when it can.
    static QString ScanRuleRefusal(int group, int mode, const tagScanInfo& info);

    // Custom modes (section "5" of the data folder's file). The count is the file's Count,
    // cut at kMaxCustomModes.
    static int CustomCount();
    static QString CustomName(int index, const QString& def = QStringLiteral("NO"));
    // Refuses an empty name and names with control characters, "=" or "]".
    static bool IsValidCustomName(const QString& name);
    // Whether a custom mode has the name, letter case ignored.
    static bool IsCustomNameTaken(const QString& name);
    // Writes the values and rule of custom mode `index` (a trial, or the saved mode's values).
    // False, with the reason in `error`, when the file cannot be written.
    static bool WriteCustomValues(int index, const tagScanModeValues& values, QString* error = nullptr);
    // Removes the values of a custom mode that was tried and not saved.
    static bool RemoveCustomValues(int index, QString* error = nullptr);
    // Saves custom mode `index` = Count: its values, its name and the new count. False when
    // it cannot be written (16 modes already, or the file refuses it), with the reason.
    static bool SaveCustomMode(int index, const QString& name, const tagScanModeValues& values,
                               QString* error = nullptr);
};
