/*
 * Looks scan modes up as text in two INI files, the data folder's before the shipped one, and
 * turns that text into the numbers a screen object carries. Lookups go through a ScanModeFiles
 * object built for the call, so the shipped path is the one state shared between calls. Groups 0
 * to 4 take their names and counts from the string table, and the files supply those of the custom
 * group. ApplyScanMode ties the parts together: group and mode first, then the values read for
 * them, then the row count and flow derived from both.
 */
#include "model/ScanModeFile.h"

#include "model/LedScreenObj.h"
#include "model/ScanModeGenerator.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCoreApplication>
#include <QMutex>
#include <algorithm>

namespace {

// Guards g_shippedPath alone; reading and saving the INI files takes no lock here.
QMutex g_pathLock;
QString g_shippedPath;

const QString kDefault = QStringLiteral("16,16,16,16,1");

// A decimal conversion that takes leading blanks, a sign and the digits that follow, and
// gives 0 when there are none.
int DecimalPrefix(const QString& text)
{
    // " 16x" gives 16, "-3" gives -3 and "x16" gives 0.
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 v = 0;
    // The bound is tested before a digit is added, so v ends at 999999999 at most and fits an int;
    // "1234567890" stops at 123456789.
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9' && v < 100000000)
        v = v * 10 + (text.at(i++).unicode() - u'0');
    return int(negative ? -v : v);
}

// Splits at commas; piece i of `count` goes to values[i] (0 when missing).
void SplitInto(const QString& text, int* values, int count)
{
    const QStringList pieces = text.split(u',');
    // "16,8" read for five values gives 16,8,0,0,0. Pieces past `count` are ignored, and the empty
    // piece after a trailing comma reads as 0.
    for (int i = 0; i < count; ++i)
        values[i] = i < pieces.size() ? DecimalPrefix(pieces.at(i)) : 0;
}

const int kFirstName[5] = {TextId::kScanModeName0, TextId::kScanModeName1, TextId::kScanModeName2,
                           TextId::kScanModeName3, TextId::kScanModeName4};

QString CustomSection()
{
    return QString::number(CScanModeFile::kCustomGroup);
}

// The text with each "%s" replaced by the next value.
QString FillIn(QString text, std::initializer_list<QString> values)
{
    // The search goes on behind the inserted value, so a "%s" inside a file path is not taken for
    // the next placeholder. Surplus values are dropped.
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

// Both files, each read once, for a lookup of many keys.
struct ScanModeFiles
{
    ScanModeFiles() : user(CScanModeFile::UserPath()), shipped(CScanModeFile::ShippedPath()) {}

    // A value of the data folder's file, else of the shipped file, else `def`; `from`
    // receives the file that had it.
    QString Value(const QString& section, const QString& key, const QString& def,
                  QString* from = nullptr) const
    {
        // A marker no file holds tells a missing key from an empty value.
        const QString missing = QStringLiteral("\x01");
        const QString v = user.GetString(section, key, missing);
        // A key that is present but empty counts as found, so it still hides the shipped file's
        // value.
        if (v != missing) {
            if (from)
                *from = user.Path();
            return v;
        }
        // The shipped path is also reported when neither file has the key and `def` is returned.
        if (from)
            *from = shipped.Path();
        return shipped.GetString(section, key, def);
    }
    int CustomCount() const
    {
        // Callers loop up to this count and build keys from it, so it is forced into 0 to 16: "-2"
        // or plain text gives 0, "40" gives 16.
        const int count =
            DecimalPrefix(Value(CustomSection(), QStringLiteral("Count"), QStringLiteral("0")).left(20));
        return std::clamp(count, 0, int(CScanModeFile::kMaxCustomModes));
    }
    QString CustomName(int index, const QString& def) const
    {
        return Value(CustomSection(), QStringLiteral("NAME%1").arg(index), def);
    }

    const CIniFile user;
    const CIniFile shipped;
};

} // namespace

void CScanModeFile::SetShippedPath(const QString& path)
{
    QMutexLocker lock(&g_pathLock);
    g_shippedPath = path;
}

QString CScanModeFile::ShippedPath()
{
    {
        QMutexLocker lock(&g_pathLock);
        // The path is copied out while the lock is held; an empty one means the default place
        // relative to the program.
        if (!g_shippedPath.isEmpty())
            return g_shippedPath;
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/korvelantis/ScanMode.ini");
}

QString CScanModeFile::UserPath()
{
    return DataPath(QStringLiteral("ScanMode.ini"));
}

QString CScanModeFile::Value(const QString& section, const QString& key, const QString& def)
{
    return ScanModeFiles().Value(section, key, def);
}

void CScanModeFile::ReadScanRule(int group, int mode, tagScanInfo& info)
{
    const ScanModeFiles files;
    // Modes count from 0 but keys from 1: mode 0 reads "1" and "ScanRule1", mode 15 reads "16" and
    // "ScanRule16".
    const QString section = QString::number(group);
    // The lengths the values were always read with.
    SplitInto(files.Value(section, QString::number(mode + 1), kDefault).left(32), info.m_anScanValues, 5);
    // 128 characters hold 32 values of three digits, each with its comma. A missing rule takes the
    // default too, giving 16,16,16,16,1 and 27 zeros. No range is checked here; ScanRuleRefusal
    // does that.
    SplitInto(files.Value(section, QStringLiteral("ScanRule%1").arg(mode + 1), kDefault).left(128),
              info.m_anScanRule, kRuleValues);
}

QString CScanModeFile::ScanRuleRefusal(int group, int mode, const tagScanInfo& info)
{
    // Gives the index of the first value that does not fit a byte, or -1 when they all do.
    auto outside = [](const int* values, int count) {
        for (int i = 0; i < count; ++i) {
            if (values[i] < 0 || values[i] > 255)
                return i;
        }
        return -1;
    };
    QString key;
    int value = 0;
    // The five values are tested before the rule, and only the first offender is reported. All 32
    // rule entries count, including those beyond the pairs that C announces.
    if (const int i = outside(info.m_anScanValues, 5); i >= 0) {
        key = QString::number(mode + 1);
        value = info.m_anScanValues[i];
    } else if (const int j = outside(info.m_anScanRule, kRuleValues); j >= 0) {
        key = QStringLiteral("ScanRule%1").arg(mode + 1);
        value = info.m_anScanRule[j];
    } else {
        return QString();
    }
    const QString section = QString::number(group);
    QString file;
    // Looked up again just to learn which file to name; the number in the message comes from
    // `info`.
    ScanModeFiles().Value(section, key, QString(), &file);
    return FillIn(LoadStr(TextId::kScanValueOutOfRange), {file, section, key, QString::number(value)});
}

void CScanModeFile::ApplyScanMode(CLedScreenObj& screen, int group, int mode)
{
    screen.m_nModuleType = group;
    screen.m_nScanMode = mode;
    // LoadScanInfo takes group and mode from the screen, so both must be set before it. The two
    // calls after it read m_scanInfo for a custom mode and would see the former mode's values if
    // they ran earlier.
    LoadScanInfo(screen);
    screen.m_nScanParam1 = RowsPerLine(group, mode, screen.m_scanInfo);
    screen.m_nScanParam3 = DataFlow(group, mode, screen.m_scanInfo);
}

void CScanModeFile::LoadScanInfo(CLedScreenObj& screen)
{
    ReadScanRule(screen.m_nModuleType, screen.m_nScanMode, screen.m_scanInfo);
}

int CScanModeFile::ModeCount(int group)
{
    // Adding the group to the first id needs the five count ids to be consecutive. A text that is
    // no number gives 0 modes.
    if (group >= 0 && group < 5)
        return BuiltinStr(TextId::kScanGroupCount0 + group).toInt();
    return group == kCustomGroup ? CustomCount() : 0;
}

QStringList CScanModeFile::ModeNames(int group)
{
    QStringList names;
    if (group != kCustomGroup) {
        const int count = ModeCount(group);
        for (int i = 0; i < count; ++i)
            names << ModeName(group, i);
        return names;
    }
    // One object serves the count and the names; calling ModeName per index would construct both
    // files anew each time.
    const ScanModeFiles files;
    const int count = files.CustomCount();
    for (int i = 0; i < count; ++i)
        names << files.CustomName(i, QStringLiteral("NO"));
    return names;
}

QString CScanModeFile::BuiltinModeName(int group, int mode)
{
    // The empty name for a bad group or mode makes RowsPerLine use its group default and DataFlow
    // return 0.
    if (group < 0 || group >= 5 || mode < 0 || mode >= ModeCount(group))
        return QString();
    return BuiltinStr(kFirstName[group] + mode);
}

QString CScanModeFile::ModeName(int group, int mode)
{
    if (group == kCustomGroup)
        return CustomName(mode);
    if (group >= 0 && group < 5 && mode >= 0 && mode < ModeCount(group))
        return LoadStr(kFirstName[group] + mode);
    return LoadStr(TextId::kScanModeName0 + mode);
}

int CScanModeFile::RowsPerLine(int group, int mode, const tagScanInfo& info)
{
    if (group == kCustomGroup)
        return info.m_anScanValues[1];
    const QString name = BuiltinModeName(group, mode);
    const qsizetype end = name.indexOf(u'行');
    // Searches backwards from the first "行". In "带16行" the marks are at 0 and 3, so the two
    // characters between them give 16. "直行走线" has no "带" and takes the default below.
    const qsizetype with = name.lastIndexOf(u'带', end < 0 ? -1 : end);
    if (end >= 0 && with >= 0) {
        const QString digits = name.mid(with + 1, end - with - 1);
        bool ok = false;
        const int n = digits.toInt(&ok);
        if (ok)
            return n;
    }
    // Not the table of ScanRowsOfGroup: groups 3 and 4 give 16 here, but 2 and 1 there.
    return group == 1 ? 8 : group == 2 ? 4 : 16;
}

int CScanModeFile::DataFlow(int group, int mode, const tagScanInfo& info)
{
    // The first rule value is the start row of the first fold. With R 16 and S 8 the down order
    // starts at 8 and the up order at 0.
    if (group == kCustomGroup)
        return info.m_anScanRule[0] != 0 ? 1 : 0;
    return BuiltinModeName(group, mode).contains(u'下') ? 1 : 0;
}

int CScanModeFile::CustomCount()
{
    return ScanModeFiles().CustomCount();
}

QString CScanModeFile::CustomName(int index, const QString& def)
{
    return Value(CustomSection(), QStringLiteral("NAME%1").arg(index), def);
}

bool CScanModeFile::IsValidCustomName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    for (QChar c : name) {
        if (c.category() == QChar::Other_Control || c == u'=' || c == u']')
            return false;
    }
    // NAME0 stands in for whichever NAME key the mode will get; the INI class has the last word on
    // the text.
    return CIniFile::IsWritable(CustomSection(), QStringLiteral("NAME0"), name);
}

bool CScanModeFile::IsCustomNameTaken(const QString& name)
{
    const ScanModeFiles files;
    const int n = files.CustomCount();
    for (int i = 0; i < n; ++i) {
        // The default is empty rather than "NO", so a mode without a stored name does not make
        // "NO" count as taken.
        if (files.CustomName(i, QString()).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

// Saves the data folder's file (never one that could not be read); false with the reason,
// naming the file, when it cannot.
bool SaveUserFile(CIniFile& ini, QString* error)
{
    if (ini.Save())
        return true;
    if (error)
        *error = FillIn(LoadStr(TextId::kSettingsSaveFailed), {ini.Path(), ini.ErrorString()});
    return false;
}

} // namespace

bool CScanModeFile::WriteCustomValues(int index, const tagScanModeValues& v, QString* error)
{
    // Count and NAME are left alone, so a trial at index = Count can be read by ReadScanRule but
    // does not show up in ModeNames.
    CIniFile ini(UserPath());
    ini.SetString(CustomSection(), QString::number(index + 1), v.ValuesText());
    ini.SetString(CustomSection(), QStringLiteral("ScanRule%1").arg(index + 1), v.RuleText());
    return SaveUserFile(ini, error);
}

bool CScanModeFile::RemoveCustomValues(int index, QString* error)
{
    // Once the keys are gone, a lookup falls through to the shipped file and then to the default.
    CIniFile ini(UserPath());
    ini.RemoveKey(CustomSection(), QString::number(index + 1));
    ini.RemoveKey(CustomSection(), QStringLiteral("ScanRule%1").arg(index + 1));
    return SaveUserFile(ini, error);
}

bool CScanModeFile::SaveCustomMode(int index, const QString& name, const tagScanModeValues& v, QString* error)
{
    if (index < 0 || index >= kMaxCustomModes || !IsValidCustomName(name))
        return false;
    CIniFile ini(UserPath());
    ini.SetString(CustomSection(), QString::number(index + 1), v.ValuesText());
    ini.SetString(CustomSection(), QStringLiteral("ScanRule%1").arg(index + 1), v.RuleText());
    // Leaving before the save keeps the values set above out of the file when the name is refused.
    if (!ini.SetString(CustomSection(), QStringLiteral("NAME%1").arg(index), name))
        return false;
    // Count is set from the index, not raised by one. An index below the present Count would drop
    // the later modes from the list.
    ini.SetInt(CustomSection(), QStringLiteral("Count"), index + 1);
    return SaveUserFile(ini, error);
}
