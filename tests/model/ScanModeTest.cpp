#include "common/BoundedRun.h"
#include "common/TempHome.h"
#include "model/CustomScanMode.h"
#include "model/LedScreenObj.h"
#include "model/ScanModeFile.h"
#include "model/ScanModeGenerator.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kShipped = QStringLiteral(KORV_TEST_DATA_DIR "/../../resources/ScanMode.ini");

QString ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct ShippedScope
{
    ShippedScope(const QString& path) { CScanModeFile::SetShippedPath(path); }
    ~ShippedScope() { CScanModeFile::SetShippedPath(QString()); }
};

} // namespace

// The nine built-in modes the custom computation can express give the same values both ways.
TEST(ScanModeGenerator, AgreesWithTheCustomComputation)
{
    struct Case
    {
        int group, mode;
        tagCustomScanInput in;
    };
    // in: height index, scan rows index, data lines index, direction, driver index, re-fold index
    const Case cases[] = {
        {1, 0, {0, 0, 0, 0, 1, 0}},  // 1.0 straight: S 8, R 8, P 16
        {2, 0, {0, 1, 1, 0, 1, 0}},  // 2.0 straight: S 4, R 4
        {2, 5, {0, 1, 0, 0, 1, 0}},  // 2.5 8 rows, 16-column fold, down
        {2, 6, {0, 1, 0, 1, 1, 0}},  // 2.6 up
        {2, 7, {1, 1, 0, 1, 1, 0}},  // 2.7 16 rows, 16-column fold, up
        {2, 8, {0, 1, 0, 1, 1, 0}},  // 2.8 as 2.6, no 138 decoder
        {2, 9, {1, 1, 0, 0, 0, 0}},  // 2.9 8-column fold down, 16-column big fold down
        {2, 11, {1, 1, 0, 1, 0, 0}}, // 2.11 8-column fold up, big fold down
        {2, 15, {1, 1, 0, 0, 1, 0}}, // 2.15 16 rows, 16-column fold, down
    };
    for (const Case& c : cases) {
        const QString name = CScanModeFile::BuiltinModeName(c.group, c.mode);
        ASSERT_FALSE(name.isEmpty());
        const tagScanModeValues g = CScanModeGenerator::FromName(name, c.group);
        tagScanModeValues custom;
        ASSERT_EQ(CCustomScanMode::Compute(c.in, custom), CCustomScanMode::Ok) << name.toStdString();
        EXPECT_EQ(g.ValuesText(), custom.ValuesText()) << name.toStdString();
        EXPECT_EQ(g.RuleText(), custom.RuleText()) << name.toStdString();
        EXPECT_FALSE(CScanModeGenerator::IsUnverified(name, c.group)) << name.toStdString();
    }
    // The worked example, 2.9.
    const tagScanModeValues v = CScanModeGenerator::FromName(CScanModeFile::BuiltinModeName(2, 9), 2);
    EXPECT_EQ(v.ValuesText(), "4,16,16,8,8");
    EXPECT_EQ(v.RuleText(), "12,15,8,15,4,15,0,15,12,7,8,7,4,7,0,7,");
    // Modes it cannot express are marked.
    for (auto [group, mode] : {std::pair{2, 3}, {2, 10}, {2, 12}, {2, 13}, {2, 14}, {3, 0}, {4, 3}, {1, 1}})
        EXPECT_TRUE(CScanModeGenerator::IsUnverified(CScanModeFile::BuiltinModeName(group, mode), group));
}

TEST(ScanModeGenerator, EightColumnFoldsAndBigFolds)
{
    // 2.3, the common P10 board: four folds of 4 rows over an 8-column period.
    tagScanModeValues v = CScanModeGenerator::FromName(CScanModeFile::BuiltinModeName(2, 3), 2);
    EXPECT_EQ(v.ValuesText(), "4,16,8,8,4");
    EXPECT_EQ(v.RuleText(), "12,7,8,7,4,7,0,7,");
    // 2.13: a 32-column big fold gives four segments, 32 values, still within the rule.
    v = CScanModeGenerator::FromName(CScanModeFile::BuiltinModeName(2, 13), 2);
    EXPECT_EQ(v.ValuesText(), "4,16,32,8,16");
    EXPECT_EQ(v.rule.size(), 32);
    EXPECT_EQ(v.rule.mid(0, 2), (QList<int>{12, 31}));
    EXPECT_EQ(v.rule.mid(30, 2), (QList<int>{0, 7}));
    // 2.10: the big fold snakes upward.
    v = CScanModeGenerator::FromName(CScanModeFile::BuiltinModeName(2, 10), 2);
    EXPECT_EQ(v.RuleText(), "12,15,8,15,4,15,0,15,0,7,4,7,8,7,12,7,");
    // Static 4.2: eight one-row folds.
    v = CScanModeGenerator::FromName(CScanModeFile::BuiltinModeName(4, 2), 4);
    EXPECT_EQ(v.ValuesText(), "1,8,8,8,8");
    EXPECT_EQ(v.RuleText(), "7,7,6,7,5,7,4,7,3,7,2,7,1,7,0,7,");
}

// The file in resources/ is the generator's output and reads back as the generator says.
TEST(ScanModeFile, ShippedFileIsTheGeneratorsAndParses)
{
    TempHome home;
    const QString expected = CScanModeGenerator::ShippedFileText();
    const QString shipped = ReadAll(kShipped);
    if (shipped != expected) {
        // What the file should hold, to compare or to take over.
        QFile out(QDir::temp().filePath("ScanMode.expected.ini"));
        out.open(QIODevice::WriteOnly);
        out.write(expected.toUtf8());
    }
    ASSERT_EQ(shipped.toStdString(), expected.toStdString());
    const ShippedScope scope(kShipped);
    int modes = 0;
    for (int group = 0; group < 5; ++group) {
        for (int mode = 0; mode < CScanModeFile::ModeCount(group); ++mode, ++modes) {
            const tagScanModeValues g =
                CScanModeGenerator::FromName(CScanModeFile::BuiltinModeName(group, mode), group);
            tagScanInfo info;
            CScanModeFile::ReadScanRule(group, mode, info);
            EXPECT_EQ(info.m_anScanValues[0], g.nScanRows);
            EXPECT_EQ(info.m_anScanValues[1], g.nLineRows);
            EXPECT_EQ(info.m_anScanValues[2], g.nRefold);
            EXPECT_EQ(info.m_anScanValues[3], g.nDriverPoints);
            EXPECT_EQ(info.m_anScanValues[4], g.nRulePairs);
            for (int i = 0; i < 32; ++i)
                EXPECT_EQ(info.m_anScanRule[i], i < g.rule.size() ? g.rule.at(i) : 0) << group << "." << mode;
        }
    }
    EXPECT_EQ(modes, 28);
}

TEST(ScanModeFile, DataFolderOverridesKeyByKey)
{
    TempHome home;
    const ShippedScope scope(kShipped);
    ASSERT_TRUE(WritePrivateProfileString("2", "4", "8,4,2,1,3", CScanModeFile::UserPath()));
    tagScanInfo info;
    CScanModeFile::ReadScanRule(2, 3, info);
    EXPECT_EQ(QList<int>(info.m_anScanValues, info.m_anScanValues + 5), (QList<int>{8, 4, 2, 1, 3}));
    // The rule of the same mode still comes from the shipped file, and so does every other mode.
    EXPECT_EQ(QList<int>(info.m_anScanRule, info.m_anScanRule + 9), (QList<int>{12, 7, 8, 7, 4, 7, 0, 7, 0}));
    CScanModeFile::ReadScanRule(2, 5, info);
    EXPECT_EQ(QList<int>(info.m_anScanValues, info.m_anScanValues + 5), (QList<int>{4, 8, 16, 16, 2}));
    // A key in neither file: the old default.
    CScanModeFile::ReadScanRule(7, 0, info);
    EXPECT_EQ(QList<int>(info.m_anScanValues, info.m_anScanValues + 5), (QList<int>{16, 16, 16, 16, 1}));
    EXPECT_EQ(QList<int>(info.m_anScanRule, info.m_anScanRule + 6), (QList<int>{16, 16, 16, 16, 1, 0}));
    // No shipped file at all: the default too.
    CScanModeFile::SetShippedPath(home.filePath("absent.ini"));
    CScanModeFile::ReadScanRule(2, 5, info);
    EXPECT_EQ(info.m_anScanValues[4], 1);
}

TEST(ScanModeFile, ApplyScanModeDerivesRowsAndFlow)
{
    TempHome home;
    const ShippedScope scope(kShipped);
    struct Case
    {
        int group, mode, rows, flow;
    };
    const Case cases[] = {{2, 3, 16, 1}, {0, 0, 16, 0},  {2, 0, 4, 0}, {1, 0, 8, 0},
                          {1, 2, 16, 0}, {2, 11, 16, 1}, {3, 2, 8, 1}, {4, 1, 4, 0}};
    for (const Case& c : cases) {
        CLedScreenObj screen;
        CScanModeFile::ApplyScanMode(screen, c.group, c.mode);
        EXPECT_EQ(screen.m_nModuleType, c.group);
        EXPECT_EQ(screen.m_nScanMode, c.mode);
        EXPECT_EQ(screen.m_nScanParam1, c.rows) << c.group << "." << c.mode;
        EXPECT_EQ(screen.m_nScanParam3, c.flow) << c.group << "." << c.mode;
    }
    CLedScreenObj screen;
    CScanModeFile::ApplyScanMode(screen, 2, 3);
    EXPECT_EQ(screen.m_scanInfo.m_anScanValues[1], 16);
    EXPECT_EQ(screen.m_scanInfo.m_anScanRule[0], 12);
}

TEST(CustomScanMode, ComputationAndItsRefusals)
{
    // The "4扫" example, down snake, then up snake, then mirrored.
    tagCustomScanInput in{1, 1, 0, 0, 0, 0, false};
    tagScanModeValues v;
    ASSERT_EQ(CCustomScanMode::Compute(in, v), CCustomScanMode::Ok);
    EXPECT_EQ(v.ValuesText(), "4,16,16,8,8");
    EXPECT_EQ(v.RuleText(), "12,15,8,15,4,15,0,15,12,7,8,7,4,7,0,7,");
    in.nDirection = 1;
    ASSERT_EQ(CCustomScanMode::Compute(in, v), CCustomScanMode::Ok);
    EXPECT_EQ(v.rule.mid(0, 8), (QList<int>{0, 15, 4, 15, 8, 15, 12, 15}));
    in.nDirection = 0;
    in.bMirror = true;
    ASSERT_EQ(CCustomScanMode::Compute(in, v), CCustomScanMode::Ok);
    EXPECT_EQ(v.rule.at(1), 8);
    EXPECT_EQ(v.rule.at(9), 0);
    // Static scan of a 32-row module: 32 folds, far beyond 32 values.
    EXPECT_EQ(CCustomScanMode::Compute({2, 3, 0, 0, 1, 0, false}, v), CCustomScanMode::RuleTooLong);
    // 32-column period over 8-point drivers.
    EXPECT_EQ(CCustomScanMode::Compute({1, 1, 0, 0, 0, 1, false}, v), CCustomScanMode::RefoldDriver8);
    // 16 rows over 2-row scan with a doubled period: 16 pairs exactly fit.
    ASSERT_EQ(CCustomScanMode::Compute({1, 2, 0, 0, 0, 0, false}, v), CCustomScanMode::Ok);
    EXPECT_EQ(v.rule.size(), 32);
}

TEST(CustomScanMode, SavingNamesAndTheSixteenthMode)
{
    TempHome home;
    tagScanModeValues v;
    ASSERT_EQ(CCustomScanMode::Compute({1, 1, 0, 0, 0, 0, false}, v), CCustomScanMode::Ok);
    for (const QString bad : {QString(), QStringLiteral("  "), QStringLiteral("a=b"), QStringLiteral("x]"),
                              QStringLiteral("a\tb"), QStringLiteral("a\nb")})
        EXPECT_FALSE(CScanModeFile::IsValidCustomName(bad)) << bad.toStdString();
    EXPECT_TRUE(CScanModeFile::IsValidCustomName(QStringLiteral(u"我的板 1")));

    ASSERT_TRUE(CScanModeFile::SaveCustomMode(0, QStringLiteral("Board"), v));
    EXPECT_EQ(CScanModeFile::CustomCount(), 1);
    EXPECT_TRUE(CScanModeFile::IsCustomNameTaken(QStringLiteral("bOARD")));
    tagScanInfo info;
    CScanModeFile::ReadScanRule(5, 0, info);
    EXPECT_EQ(info.m_anScanValues[4], 8);
    EXPECT_EQ(CScanModeFile::RowsPerLine(5, 0, info), 16);
    EXPECT_EQ(CScanModeFile::DataFlow(5, 0, info), 1);

    // A trial that is cancelled leaves nothing behind.
    ASSERT_TRUE(CScanModeFile::WriteCustomValues(1, v));
    CScanModeFile::RemoveCustomValues(1);
    EXPECT_TRUE(CIniFile(CScanModeFile::UserPath()).GetString("5", "2").isEmpty());
    // Only section 5 is written into the data folder's file.
    EXPECT_EQ(CIniFile(CScanModeFile::UserPath()).Sections(), QStringList{"5"});

    for (int i = 1; i < 16; ++i)
        ASSERT_TRUE(CScanModeFile::SaveCustomMode(i, QStringLiteral("B%1").arg(i), v));
    EXPECT_FALSE(CScanModeFile::SaveCustomMode(16, QStringLiteral("B16"), v));
    EXPECT_EQ(CScanModeFile::CustomCount(), 16);
}

// A 31-byte file with a custom count of nearly a billion: the names are read in one reading
// of the files and stop at the sixteen modes the card takes.
TEST(ScanModeFile, AHugeCustomCountStopsAtTheCardsLimit)
{
    TempHome home;
    ShippedScope shipped(kShipped);
    QFile file(CScanModeFile::UserPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("[5]\r\nCount=999999999\r\nNAME3=x\r\n"), 31);
    file.close();
    const int code = boundedrun::RunWithMemoryBound(
        long(300) << 20,
        [] {
            const QStringList names = CScanModeFile::ModeNames(CScanModeFile::kCustomGroup);
            if (names.size() != CScanModeFile::kMaxCustomModes || names[3] != QStringLiteral("x") ||
                names[0] != QStringLiteral("NO"))
                return 1;
            if (CScanModeFile::CustomCount() != CScanModeFile::kMaxCustomModes ||
                CScanModeFile::ModeCount(CScanModeFile::kCustomGroup) != CScanModeFile::kMaxCustomModes)
                return 2;
            return CScanModeFile::IsCustomNameTaken(QStringLiteral("y")) ? 3 : 0;
        },
        30);
    EXPECT_EQ(code, 0);
    // The built-in groups list their names as before.
    EXPECT_EQ(CScanModeFile::ModeNames(2).size(), CScanModeFile::ModeCount(2));
    EXPECT_EQ(CScanModeFile::ModeNames(2).value(3), CScanModeFile::ModeName(2, 3));
}

// Values the card takes in a byte: one outside it is refused, naming the file, its key and
// the value (272 would have arrived as 16).
TEST(ScanModeFile, ValuesOutsideAByteAreRefusedNamingTheKey)
{
    TempHome home;
    ShippedScope shipped(kShipped);
    struct Case
    {
        const char* values;
        const char* rule;
        const char* key; // in the refusal; empty: none
        const char* value;
    };
    const Case cases[] = {
        {"16,272,16,16,1", "0,15,", "[5] 1", "272"},
        {"16,16,16,16,1", "0,15,300,7,", "[5] ScanRule1", "300"},
        {"-1,16,16,16,1", "0,15,", "[5] 1", "-1"},
        {"16,16,16,16,1", "0,15,255,0,", "", ""},
    };
    for (const Case& c : cases) {
        WritePrivateProfileString("5", "Count", "1", CScanModeFile::UserPath());
        WritePrivateProfileString("5", "1", c.values, CScanModeFile::UserPath());
        WritePrivateProfileString("5", "ScanRule1", c.rule, CScanModeFile::UserPath());
        tagScanInfo info;
        CScanModeFile::ReadScanRule(5, 0, info);
        const QString refusal = CScanModeFile::ScanRuleRefusal(5, 0, info);
        if (*c.key == 0) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(refusal.contains(CScanModeFile::UserPath())) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QLatin1String(c.key))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QLatin1String(c.value))) << refusal.toStdString();
    }
    // A key only the shipped file has is named with the shipped file.
    tagScanInfo info;
    CScanModeFile::ReadScanRule(2, 3, info);
    info.m_anScanValues[0] = 256;
    EXPECT_TRUE(CScanModeFile::ScanRuleRefusal(2, 3, info).contains(kShipped));
}
