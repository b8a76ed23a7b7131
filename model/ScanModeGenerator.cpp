/*
 * Computes a mode's scan values and wiring rule from its Chinese name. Parse picks the numbers and
 * snake words out with regular expressions, FromName lays them out as pairs of start row and last
 * column, and the text methods write them in the form ReadScanRule splits again. ShippedFileText
 * does this for the built-in modes and returns the text without writing a file; no state is kept
 * between calls.
 */
#include "model/ScanModeGenerator.h"

#include "model/ScanModeFile.h"
#include "platform/StringTable.h"

#include <QRegularExpression>

namespace {

// The pattern needs one capture group, which holds the number; `def` is used only when nothing
// matches.
int Number(const QString& name, const QString& pattern, int def)
{
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(name);
    return m.hasMatch() ? m.captured(1).toInt() : def;
}

struct tagParsed
{
    int s, r, p, f;
    bool down1, down2;
    bool hasSecond;
};

tagParsed Parse(const QString& name, int group)
{
    tagParsed t{};
    t.s = CScanModeGenerator::ScanRowsOfGroup(group);
    t.r = Number(name, QStringLiteral(u"带(\\d+)行"), t.s);
    t.p = Number(name, QStringLiteral(u"(\\d+)列折行"), 16);
    // "列折行" does not match inside "列大折行", so the two widths are found independently. P must be
    // known first because it is the default for F.
    t.f = Number(name, QStringLiteral(u"(\\d+)列大折行"), t.p);
    QList<bool> downs;
    for (QRegularExpressionMatchIterator it =
             QRegularExpression(QStringLiteral(u"([上下])蛇形")).globalMatch(name);
         it.hasNext();)
        downs << (it.next().captured(1) == QStringLiteral(u"下"));
    // A name without a snake word counts as down, and a single word orders the other segments as
    // well.
    t.down1 = downs.value(0, true);
    t.hasSecond = downs.size() > 1;
    t.down2 = t.hasSecond ? downs.at(1) : t.down1;
    return t;
}

} // namespace

QString tagScanModeValues::ValuesText() const
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(nScanRows)
        .arg(nLineRows)
        .arg(nRefold)
        .arg(nDriverPoints)
        .arg(nRulePairs);
}

QString tagScanModeValues::RuleText() const
{
    QString text;
    // The pairs (8,15) and (0,15) become "8,15,0,15,".
    for (int v : rule)
        text += QString::number(v) + QLatin1Char(',');
    return text;
}

int CScanModeGenerator::ScanRowsOfGroup(int group)
{
    static const int kRows[] = {16, 8, 4, 2, 1};
    return group >= 0 && group < 5 ? kRows[group] : 16;
}

tagScanModeValues CScanModeGenerator::FromName(const QString& name, int group)
{
    const tagParsed t = Parse(name, group);
    tagScanModeValues v;
    v.nScanRows = t.s;
    v.nLineRows = t.r;
    v.nRefold = t.f;
    v.nDriverPoints = t.p;
    // Example: S 8, R 16, P 8, F 16, down twice gives 2 folds and 2 segments. Segment 0 ends at
    // column 15 and adds 8,15,0,15; segment 1 ends at column 7 and adds 8,7,0,7, so C is 4. Both
    // divisions drop remainders, and R below S gives no folds, an empty rule and C = 0.
    const int folds = t.s > 0 ? t.r / t.s : 0;
    const int segments = t.p > 0 ? t.f / t.p : 0;
    for (int k = 0; k < segments; ++k) {
        const int lastColumn = t.f - 1 - k * t.p;
        const bool down = k == 0 ? t.down1 : t.down2;
        for (int i = 0; i < folds; ++i)
            v.rule << (down ? t.r - t.s * (i + 1) : t.s * i) << lastColumn;
    }
    v.nRulePairs = int(v.rule.size() / 2);
    return v;
}

bool CScanModeGenerator::IsUnverified(const QString& name, int group)
{
    const tagParsed t = Parse(name, group);
    if (t.f < 16)
        return true;
    // The custom computation adds one set of pairs for a doubled period, always in down order.
    return t.f != t.p && !(t.f == 2 * t.p && t.down2);
}

QString CScanModeGenerator::ShippedFileText()
{
    QString text = QStringLiteral(
        "; Scan modes of the built-in groups 0 to 4, shipped read-only with the program.\n"
        "; A ScanMode.ini in the data folder overrides this file key by key; the program itself\n"
        "; writes only section 5 (custom modes) there.\n"
        ";\n"
        "; Key N holds S,R,F,P,C of mode N-1 and ScanRuleN its wiring rule (2 x C values), all\n"
        "; derived from the mode's name: S = rows per scan of the group (16, 8, 4, 2, 1);\n"
        "; R = N of \"带N行\" (straight wiring: R = S); P = N of \"N列折行\" (straight: 16);\n"
        "; F = N of \"N列大折行\", else P. Each P-wide segment of the F-wide period, last first,\n"
        "; gives one pair per fold (R / S folds): the fold's start row in snake order and the\n"
        "; segment's last column; values unmirrored.\n"
        "; Modes marked \"unverified\" could not be checked against the custom-mode computation.\n");
    for (int group = 0; group < 5; ++group) {
        text += QStringLiteral("\n[%1]\n").arg(group);
        const int count = CScanModeFile::ModeCount(group);
        for (int mode = 0; mode < count; ++mode) {
            // The patterns match Chinese words, so the name must not be the translated one from
            // ModeName.
            const QString name = CScanModeFile::BuiltinModeName(group, mode);
            const tagScanModeValues v = FromName(name, group);
            text += QStringLiteral("; %1%2\n")
                        .arg(name, IsUnverified(name, group) ? QStringLiteral(" (unverified)") : QString());
            // The keys count from 1, as ReadScanRule expects.
            text += QStringLiteral("%1=%2\n").arg(mode + 1).arg(v.ValuesText());
            text += QStringLiteral("ScanRule%1=%2\n").arg(mode + 1).arg(v.RuleText());
        }
    }
    return text;
}
