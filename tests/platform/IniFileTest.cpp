#include "common/TempHome.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

TEST(IniFile, PrivateProfileReading)
{
    TempHome home;
    const QString path = home.filePath("SysConfig.ini");
    writeFile(path, "; shipped settings\r\n"
                    "orphan=1\r\n"
                    "[Def_Font]\r\n"
                    "Name = 宋体 \r\n"
                    "Size=12px\r\n"
                    "Neg=-3\r\n"
                    "Hex=0x1F\r\n"
                    "Word=abc\r\n"
                    "Quoted=\" a b \"\r\n"
                    "Note=x ; not a comment\r\n"
                    "Name=second\r\n"
                    "[def_font]\r\n"
                    "Name=other section\r\n");
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("DEF_FONT", "name"), QStringLiteral("宋体"));
    EXPECT_EQ(ini.GetInt("def_font", "SIZE", 5), 12);
    EXPECT_EQ(ini.GetInt("Def_Font", "Neg"), -3);
    EXPECT_EQ(ini.GetInt("Def_Font", "Hex"), 31);
    EXPECT_EQ(ini.GetInt("Def_Font", "Word", 5), 0);
    EXPECT_EQ(ini.GetInt("Def_Font", "Missing", 5), 5);
    EXPECT_EQ(ini.GetString("Def_Font", "Missing", "dflt"), QStringLiteral("dflt"));
    EXPECT_EQ(ini.GetString("Nope", "Name", "dflt"), QStringLiteral("dflt"));
    EXPECT_EQ(ini.GetString("Def_Font", "Quoted"), QStringLiteral(" a b "));
    EXPECT_EQ(ini.GetString("Def_Font", "Note"), QStringLiteral("x ; not a comment"));
    EXPECT_EQ(ini.GetString("", "orphan", "none"), QStringLiteral("none")); // keys before any section
    EXPECT_EQ(ini.Sections(), QStringList{"Def_Font"});
    EXPECT_EQ(ini.Keys("DEF_FONT"), (QStringList{"Name", "Size", "Neg", "Hex", "Word", "Quoted", "Note"}));
    EXPECT_EQ(GetPrivateProfileInt("def_font", "size", 0, path), 12);
    EXPECT_EQ(GetPrivateProfileString("x", "y", "d", home.filePath("absent.ini")), QStringLiteral("d"));
}

TEST(IniFile, LegacyEncodingIsRead)
{
    TempHome home;
    const QString path = home.filePath("VOICE.ini");
    writeFile(path, QByteArray("[Voice]\nText=") + QByteArray::fromHex("d6d0cec4") + "\n"); // GB18030
    EXPECT_EQ(CIniFile(path).GetString("voice", "text"), QStringLiteral("中文"));
    writeFile(path, "\xEF\xBB\xBF[Voice]\nText=中文\n"); // UTF-8 with a byte-order mark
    EXPECT_EQ(CIniFile(path).GetString("voice", "text"), QStringLiteral("中文"));
}

TEST(IniFile, RewriteKeepsCommentsOrderAndLineEndings)
{
    TempHome home;
    const QString path = home.filePath("ScanMode.ini");
    writeFile(path, "; header\r\n[A]\r\nkey=1\r\n; keep me\r\nother=2\r\n\r\n[B]\r\nx=y\r\n");
    CIniFile ini(path);
    ini.SetInt("a", "KEY", 5);         // kept in place, spelled as in the file
    ini.SetString("A", "new", "中文"); // appended to its section, before the blank line
    ini.SetString("C", "z", "1");      // a new section at the end
    ini.RemoveKey("b", "X");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(readFile(path),
              QByteArray("; header\r\n[A]\r\nkey=5\r\n; keep me\r\nother=2\r\nnew=中文\r\n\r\n"
                         "[B]\r\n[C]\r\nz=1\r\n"));
    EXPECT_TRUE(WritePrivateProfileString("C", QString(), QString(), path)); // null key: the section goes
    EXPECT_TRUE(WritePrivateProfileString("A", "other", QString(), path));   // null value: the key goes
    EXPECT_EQ(readFile(path), QByteArray("; header\r\n[A]\r\nkey=5\r\n; keep me\r\nnew=中文\r\n\r\n[B]\r\n"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"ScanMode.ini"}); // no temporary left
}

TEST(IniFile, SaveNeverReplacesAFileItCouldNotRead)
{
    TempHome home;
    const QString path = home.filePath("big.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[S]\nk=v\n");
        f.resize(17 * 1024 * 1024); // larger than any settings file
    }
    CIniFile ini(path);
    EXPECT_FALSE(ini.IsReadable());
    ini.SetString("S", "k", "new");
    EXPECT_FALSE(ini.Save());
    EXPECT_EQ(QFile(path).size(), 17 * 1024 * 1024);

    // A file that cannot be created: the save fails and reports it.
    writeFile(home.filePath("plain"), "x");
    CIniFile blocked(home.filePath("plain/sub.ini"));
    blocked.SetString("S", "k", "v");
    EXPECT_FALSE(blocked.Save());
    EXPECT_EQ(readFile(home.filePath("plain")), QByteArray("x"));
}
