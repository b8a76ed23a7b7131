/*
 * Checks how text becomes a usable file name and how the data folder is found and filled. The two
 * name tests run tables of input and expected output through SafeFileName, one for replaced
 * characters and one for the length limit. The folder test changes environment variables as it
 * goes, so its steps depend on their order.
 */
#include "common/TempHome.h"

#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(DataFolder, SafeFileName)
{
    // A replaced character becomes one underscore, so the length stays: the four characters <"|>
    // give four underscores. An empty name, or one of only dots and spaces, becomes a single
    // underscore, since "." and ".." would name folders. Leading dots before other text are kept,
    // as in "..x".
    const struct
    {
        const char16_t* in;
        const char16_t* out;
    } table[] = {
        {u"1-显示屏", u"1-显示屏"},
        {u"../x", u".._x"},
        {u"a/b\\c", u"a_b_c"},
        {u"", u"_"},
        {u".", u"_"},
        {u"..", u"_"},
        {u" . ", u"_"},
        {u"a:b*c?d", u"a_b_c_d"},
        {u"tab\there", u"tab_here"},
        {u"<\"|>", u"____"},
        {u"..x", u"..x"},
    };
    for (const auto& row : table) {
        const QString in = QString::fromUtf16(row.in);
        EXPECT_EQ(SafeFileName(in), QString::fromUtf16(row.out)) << in.toStdString();
    }
    const QString longName = SafeFileName(QString(200, QChar(0x4E2D))); // 600 bytes of UTF-8
    EXPECT_LE(longName.toUtf8().size(), 255);
    // 85 characters of three bytes fill the 255 bytes exactly.
    EXPECT_EQ(longName.size(), 85);
}

// Long names are cut to 255 bytes of UTF-8 on a character boundary. The inputs are long
// enough (a million characters) that work growing faster than the length shows as a hang.
TEST(DataFolder, SafeFileNameCutsLongNamesOnCharacterBoundaries)
{
    const QString smile = QString::fromUtf16(u"\U0001F600"); // 4 bytes of UTF-8, two UTF-16 units
    // The expected lengths follow from the 255 bytes. 127 two-byte characters make 254, and one
    // more would make 256. 63 pairs of four bytes make 252, and one more would make 256. After 253
    // letters only two bytes are left, too few for a pair.
    const struct
    {
        const char* name;
        QString in;
        QString out;
    } table[] = {
        {"ASCII", QString(1000000, QLatin1Char('a')), QString(255, QLatin1Char('a'))},
        {"reserved characters", QString(1000000, QLatin1Char('/')), QString(255, QLatin1Char('_'))},
        {"two-byte characters", QString(1000000, QChar(0x00E9)), QString(127, QChar(0x00E9))},
        {"three-byte characters", QString(1000000, QChar(0x4E2D)), QString(85, QChar(0x4E2D))},
        {"pairs: the cut never splits one", smile.repeated(500000), smile.repeated(63)},
        {"a pair that would pass the limit is left out", QString(253, QLatin1Char('a')) + smile,
         QString(253, QLatin1Char('a'))},
        {"only dots, however many", QString(1000000, QLatin1Char('.')), QStringLiteral("_")},
        {"exactly 255 bytes", QString(255, QLatin1Char('b')), QString(255, QLatin1Char('b'))},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const QString out = SafeFileName(row.in);
        EXPECT_EQ(out, row.out);
        EXPECT_LE(out.toUtf8().size(), 255);
    }
}

TEST(DataFolder, HomeFromEnvironmentAndDefaultsCopied)
{
    TempHome home;
    EXPECT_EQ(DataFolder(), QDir::cleanPath(home.path()));
    EXPECT_EQ(DataPath(QStringLiteral("SysConfig.ini")), QDir::cleanPath(home.path()) + "/SysConfig.ini");

    // Without KORVELANTIS_HOME: $XDG_DATA_HOME/Korvelantis, created on first use.
    const QByteArray savedHome = qgetenv("KORVELANTIS_HOME");
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so this flag
    // is needed to restore the right state.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qunsetenv("KORVELANTIS_HOME");
    qputenv("XDG_DATA_HOME", home.filePath("xdg").toUtf8());
    EXPECT_EQ(DataFolder(), home.filePath("xdg/Korvelantis"));
    EXPECT_TRUE(QDir(home.filePath("xdg/Korvelantis")).exists());
    // Must come before the copying below, or DataPath would point into the xdg folder instead of
    // the temporary home.
    qputenv("KORVELANTIS_HOME", savedHome);
    if (hadXdg)
        qputenv("XDG_DATA_HOME", savedXdg);
    else
        qunsetenv("XDG_DATA_HOME");

    // Shipped defaults are copied where missing; the user's own files stay.
    const QString shipped = home.filePath("shipped");
    QDir().mkpath(shipped + "/Language");
    // A failed ASSERT_TRUE returns from the lambda only, so the test itself goes on.
    auto write = [](const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    write(shipped + "/SysConfig.ini", "shipped");
    write(shipped + "/Language/en.xml", "<strings/>");
    QFile::setPermissions(shipped + "/SysConfig.ini", QFileDevice::ReadOwner);
    // Written before the copy, so both sides hold this file with different contents and the read
    // below shows which one survived.
    write(DataPath("SysConfig.ini"), "mine");
    EnsureDataDefaults(shipped);
    QFile mine(DataPath("SysConfig.ini"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    EXPECT_TRUE(FileExists(DataPath("Language/en.xml")));
    EXPECT_FALSE(FileExists(DataPath("nothing")));
    EXPECT_FALSE(FileExists(QString()));
}
