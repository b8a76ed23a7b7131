#include "common/TempHome.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    EXPECT_TRUE(ini.ErrorString().contains(QStringLiteral("could not be read")))
        << ini.ErrorString().toStdString();
    EXPECT_EQ(QFile(path).size(), 17 * 1024 * 1024);

    // A FIFO where the file should be: refused at once (a plain open would wait for a writer)
    // and never replaced.
    const QString fifo = home.filePath("fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CIniFile pipe(fifo);
    EXPECT_FALSE(pipe.IsReadable());
    EXPECT_EQ(GetPrivateProfileString("S", "k", "d", fifo), QStringLiteral("d"));
    QString why;
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", fifo, &why));
    EXPECT_TRUE(why.contains(fifo)) << why.toStdString(); // a refused save says why
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)); // not replaced by a file

    // A file that cannot be created: the save fails and reports it.
    writeFile(home.filePath("plain"), "x");
    CIniFile blocked(home.filePath("plain/sub.ini"));
    blocked.SetString("S", "k", "v");
    EXPECT_FALSE(blocked.Save());
    EXPECT_FALSE(blocked.ErrorString().isEmpty());
    EXPECT_FALSE(WritePrivateProfileString("S", "k\nx", "v", home.filePath("ok.ini"), &why));
    EXPECT_FALSE(why.isEmpty()); // a refused value too
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", home.filePath("ok.ini"), &why));
    EXPECT_TRUE(why.isEmpty());
    EXPECT_EQ(readFile(home.filePath("plain")), QByteArray("x"));
}

// Nothing written through the layer can change the file's lines: what would start a line,
// end a section name or move the split between key and value is refused, and the file
// keeps its old contents.
TEST(IniFile, NamesAndValuesThatWouldChangeTheLinesAreRefused)
{
    TempHome home;
    const QString path = home.filePath("SysConfig.ini");
    const QByteArray original("[Screen_def]\nUsb_Screen=1\n[Admin]\nCode=secret\n");
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"Screen_def", "Name", "x\n[Admin]\nCode=0"}, // a value injecting a section
        {"Screen_def", "Name", "x\r[Admin]"},
        {"Screen_def", "Name", "x\r\nCode=0"},
        {"Screen_def", "Code=0\nName", "x"},
        {"Screen_def", "Usb_Screen=2;", "x"}, // '=' in a key
        {"Screen_def", "[Admin]", "x"},       // a key that reads as a section
        {"Screen_def", " ;Usb_Screen", "x"},  // a key that reads as a comment
        {"Screen_def", "", "x"},
        {"Screen_def", "  ", "x"},
        {"Admin]\n[Other", "Code", "x"},
        {"Admin] x", "Code", "0"}, // ']' in a section name
        {"Screen\ndef", "Code", "0"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.section) + " / " + r.key + " / " + r.value);
        writeFile(path, original);
        CIniFile ini(path);
        EXPECT_FALSE(CIniFile::IsWritable(r.section, r.key, r.value));
        EXPECT_FALSE(ini.SetString(r.section, r.key, r.value));
        ASSERT_TRUE(ini.Save());
        EXPECT_EQ(readFile(path), original);
        EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, path));
        EXPECT_EQ(readFile(path), original);
        EXPECT_EQ(GetPrivateProfileString("Admin", "Code", "", path), QStringLiteral("secret"));
    }
    QString nul = QStringLiteral("a");
    nul += QChar(0);
    EXPECT_FALSE(CIniFile::IsWritable("S", "k", nul));

    // What private-profile files hold is written and read back as it stands: brackets and
    // '=' in values, backslashes (no escapes), '[' inside a section name, ';' inside a key.
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } kept[] = {
        {"Screen_def", "Path", "C:\\new\\table.txt"},
        {"Screen_def", "Rule", "[1]=2; x"},
        {"A[1", "k;x", "v"},
        {"Screen_def", "Empty", ""},
    };
    writeFile(path, original);
    for (const auto& r : kept) {
        SCOPED_TRACE(std::string(r.section) + " / " + r.key);
        EXPECT_TRUE(WritePrivateProfileString(r.section, r.key, r.value, path));
        EXPECT_EQ(GetPrivateProfileString(r.section, r.key, "default", path), QString::fromUtf8(r.value));
    }
    EXPECT_EQ(GetPrivateProfileString("Admin", "Code", "", path), QStringLiteral("secret"));
}

// A file is written back in the encoding it was read in; only new files are UTF-8.
TEST(IniFile, RewriteKeepsTheFileEncoding)
{
    TempHome home;
    const QString path = home.filePath("VOICE.ini");
    const QByteArray zhongGb = QByteArray::fromHex("d6d0"); // 中 in GB18030
    const QByteArray wenGb = QByteArray::fromHex("cec4");   // 文 in GB18030
    const struct
    {
        const char* name;
        QByteArray before;
        QByteArray after; // once Text2=中 is set
    } table[] = {
        {"legacy code page", "[Voice]\r\nText=" + zhongGb + wenGb + "\r\n",
         "[Voice]\r\nText=" + zhongGb + wenGb + "\r\nText2=" + zhongGb + "\r\n"},
        {"legacy, the last byte a lone lead byte", "[Voice]\nText=" + zhongGb + "\xd6",
         // the byte cannot be kept; it reads and writes as a replacement character
         "[Voice]\nText=" + zhongGb + QByteArray::fromHex("8431a437") + "\nText2=" + zhongGb + "\n"},
        {"UTF-8", "[Voice]\nText=\xe4\xb8\xad\n", "[Voice]\nText=\xe4\xb8\xad\nText2=\xe4\xb8\xad\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Voice]\nA=1\n",
         "\xEF\xBB\xBF[Voice]\nA=1\nText2=\xe4\xb8\xad\n"},
        {"UTF-16LE with its mark", QByteArray::fromHex("fffe5b0056005d000a00"), // [V]\n
         QByteArray::fromHex("fffe5b0056005d000a00540065007800740032003d002d4e0a00")},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        writeFile(path, row.before);
        CIniFile ini(path);
        ASSERT_TRUE(ini.SetString(ini.Sections().value(0), "Text2", QStringLiteral("中")));
        ASSERT_TRUE(ini.Save());
        EXPECT_EQ(readFile(path).toHex(' '), row.after.toHex(' '));
        EXPECT_EQ(CIniFile(path).GetString(ini.Sections().value(0), "Text2"), QStringLiteral("中"));
    }
    QFile::remove(path);
    EXPECT_TRUE(WritePrivateProfileString("Voice", "Text", QStringLiteral("中"), path));
    EXPECT_EQ(readFile(path), QByteArray("[Voice]\nText=\xe4\xb8\xad\n"));
}
