#pragma once

#include <QList>
#include <QString>

// The values of one scan mode as the card takes them: S (rows per scan), R (rows one data
// line carries), F (columns of one fold period), P (columns between two folds) and C (the
// number of rule pairs), and the wiring rule, 2 x C values.
struct tagScanModeValues
{
    int nScanRows = 16;
    int nLineRows = 16;
    int nRefold = 16;
    int nDriverPoints = 16;
    int nRulePairs = 1;
    QList<int> rule;

    // "S,R,F,P,C" and the rule as "v,v,...," (every value followed by a comma).
    QString ValuesText() const;
    QString RuleText() const;
};

// Derives the values of the built-in scan modes from their names, and writes the scan-mode
// file shipped with the program.
//
// From a name and its group: S from the group (16, 8, 4, 2, 1); R = N of "带N行" (R = S for a
// straight-wired "直行走线" board); P = N of "N列折行" (16 for "直行"); F = N of "N列大折行",
// else F = P. Each P-wide segment of the F-wide period, from the last one (columns F-P to
// F-1) to the first, gives one pair per fold of the data line (R / S folds): the fold's
// start row in snake order and the segment's last column. The first snake word ("下蛇形",
// "上蛇形") orders the folds of the last segment, the second those of the other segments.
// Values are unmirrored.
class CScanModeGenerator
{
public:
    // Rows per scan of a built-in group (0 to 4); 16 for any other.
    static int ScanRowsOfGroup(int group);
    static tagScanModeValues FromName(const QString& name, int group);
    // Whether the values of a name could not be checked against the custom-mode computation
    // (8-column periods, and big folds it cannot express).
    static bool IsUnverified(const QString& name, int group);
    // The whole shipped file: every built-in mode of groups 0 to 4 from its built-in name.
    static QString ShippedFileText();
};
