/*
 * Checks the file form of CLedAviFileObj in both directions against one example written out byte
 * by byte. Objects are turned into bytes or saved below a temporary home folder, and the results
 * are compared with the example or read back into a second object that starts with other values.
 * Further tests feed 8-bit strings, cut data, impossible lengths and paths that are no regular
 * files. A failed load must report an error and leave the object as it was, and a save must
 * replace the target as a whole.
 */
#include "common/CardDataTestUtil.h"
#include "common/TempHome.h"
#include "model/LedAviFileObj.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The example file of the format: speed 0, "AB", Arial, red, effect 32, "24", bold, centred.
const char* const kExample = "00 00 00 00"
                             "FF FE FF 02 41 00 42 00"
                             "FF FE FF 05 41 00 72 00 69 00 61 00 6C 00"
                             "FF 00 00 00"
                             "20 00 00 00"
                             "FF FE FF 02 32 00 34 00"
                             "01 00 00 00"
                             "00 00 00 00"
                             "00 00 00 00"
                             "01 00 00 00";

QByteArray ReadAll(const QString& path)
{
    // A file that cannot be opened gives an empty array, so a missing file shows up as a mismatch
    // in the comparison.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void ExpectMembers(const CLedAviFileObj& a, const CLedAviFileObj& b)
{
    // Compares the ten stored values. The path is left out because it tells where the file lies
    // and is not part of its content.
    EXPECT_EQ(a.m_nSpeed, b.m_nSpeed);
    EXPECT_EQ(a.m_strText, b.m_strText);
    EXPECT_EQ(a.m_strFaceName, b.m_strFaceName);
    EXPECT_EQ(a.m_crText, b.m_crText);
    EXPECT_EQ(a.m_nEffect, b.m_nEffect);
    EXPECT_EQ(a.m_strFontSize, b.m_strFontSize);
    EXPECT_EQ(a.m_bBold, b.m_bBold);
    EXPECT_EQ(a.m_bItalic, b.m_bItalic);
    EXPECT_EQ(a.m_bUnderline, b.m_bUnderline);
    EXPECT_EQ(a.m_nAlignment, b.m_nAlignment);
}

} // namespace

TEST(AviFile, ExampleBytesBothWays)
{
    TempHome home;
    CLedAviFileObj avi;
    avi.SetFilePath(home.filePath("a.qvf"));
    // Only text and face are set. The other eight fields of the example must come from the
    // defaults.
    avi.m_strText = QStringLiteral("AB");
    avi.m_strFaceName = QStringLiteral("Arial");
    ASSERT_EQ(avi.SaveFile(), 1);
    EXPECT_EQ(HexOf(ReadAll(avi.m_strPath)), HexOf(Hex(kExample)));
    // 4 for the speed, 8 + 14 + 8 for the three strings, and 7 * 4 for the remaining ints: 58
    // bytes.
    EXPECT_EQ(Hex(kExample).size(), 58);

    const QString other = home.filePath("b.qvf");
    WriteAll(other, Hex(kExample));
    CLedAviFileObj loaded;
    // Start values that differ from the file, so a load that leaves a member alone is noticed.
    loaded.m_strText = QStringLiteral("before");
    loaded.m_nAlignment = 2;
    loaded.SetFilePath(other);
    QString error;
    ASSERT_EQ(loaded.LoadFile(&error), 1) << error.toStdString();
    ExpectMembers(loaded, avi);
    EXPECT_EQ(loaded.m_strPath, other);
}

TEST(AviFile, DefaultsEmptyTextAndLongTexts)
{
    CLedAviFileObj defaults;
    EXPECT_EQ(defaults.m_crText, 0x000000FFu);
    EXPECT_EQ(defaults.m_nEffect, 32);
    EXPECT_EQ(defaults.m_strFontSize, QStringLiteral("24"));
    EXPECT_EQ(defaults.m_bBold, 1);
    EXPECT_EQ(defaults.m_nAlignment, 1);
    EXPECT_EQ(defaults.m_strFaceName, CLedAviFileObj::DefaultFaceName());
    // Offset 4 skips the speed. An empty text is still written, as the mark and a length of 0.
    EXPECT_EQ(HexOf(defaults.ToBytes().mid(4, 4)), "FF FE FF 00");

    CLedAviFileObj back;
    back.m_strText = QStringLiteral("x");
    back.m_strFaceName = QStringLiteral("y");
    ASSERT_TRUE(back.FromBytes(defaults.ToBytes()));
    ExpectMembers(back, defaults);

    CLedAviFileObj longText;
    longText.m_strText = QString(300, u'字');
    const QByteArray bytes = longText.ToBytes();
    // 300 does not fit in one length byte, so FF announces a 16-bit length: 300 = 0x012C, stored
    // as 2C 01.
    EXPECT_EQ(HexOf(bytes.mid(4, 6)), "FF FE FF FF 2C 01");
    ASSERT_TRUE(back.FromBytes(bytes));
    EXPECT_EQ(back.m_strText, longText.m_strText);
}

TEST(AviFile, LegacyStringsWithoutTheMarkAreRead)
{
    // Text "AB" and face "Arial" as 8-bit strings: a length byte, then the bytes.
    QByteArray bytes = Hex("00 00 00 00 02 41 42 05 41 72 69 61 6C FF 00 00 00 20 00 00 00 02 32 34"
                           "01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00");
    CLedAviFileObj avi;
    ASSERT_TRUE(avi.FromBytes(bytes));
    EXPECT_EQ(avi.m_strText, QStringLiteral("AB"));
    EXPECT_EQ(avi.m_strFaceName, QStringLiteral("Arial"));
    EXPECT_EQ(avi.m_strFontSize, QStringLiteral("24"));
}

TEST(AviFile, DamagedMissingAndSpecialFilesChangeNothing)
{
    TempHome home;
    const QByteArray good = Hex(kExample);
    CLedAviFileObj avi;
    avi.m_strText = QStringLiteral("keep");
    avi.m_strFaceName = QStringLiteral("Keep");
    const CLedAviFileObj& before = avi;
    // `before` is only another name for avi, so the text to compare with has to be copied now.
    const QString keepText = before.m_strText;

    // Every truncation, and a string length larger than what is left.
    for (int cut = 0; cut < good.size(); ++cut) {
        QString error;
        // Cuts from 0 to 57 bytes. Even with only the last byte missing nothing may be taken over,
        // so the members can be set only after all fields were read.
        ASSERT_FALSE(avi.FromBytes(good.left(cut), &error)) << cut;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(avi.m_strText, keepText) << cut;
        EXPECT_EQ(avi.m_nSpeed, 0);
    }
    QByteArray huge = good;
    // Byte 7 is the length of the text, after 4 bytes of speed and 3 of mark. With the inserted
    // bytes the length becomes 0x7FFFFFFF, which must be refused.
    huge[7] = char(0xFF); // length escape: FF then FF FF then a u32
    huge.insert(8, Hex("FF FF FF FF FF 7F"));
    EXPECT_FALSE(avi.FromBytes(huge));
    EXPECT_EQ(avi.m_strText, keepText);

    // A file that does not exist, a folder and a FIFO (which must not block).
    const QString fifo = home.filePath("pipe.qvf");
    // Opening a FIFO for reading normally waits for a writer. There is none here, so a plain open
    // would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {home.filePath("none.qvf"), home.path(), fifo}) {
        avi.SetFilePath(path);
        QString error;
        EXPECT_EQ(avi.LoadFile(&error), 0) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(avi.m_strText, keepText);
    }
}

TEST(AviFile, SaveIsAtomic)
{
    TempHome home;
    const QString path = home.filePath("a.qvf");
    WriteAll(path, "old");
    CLedAviFileObj avi;
    // A folder that does not exist: nothing written, a reason given.
    avi.SetFilePath(home.filePath("no/such/a.qvf"));
    QString error;
    EXPECT_EQ(avi.SaveFile(&error), 0);
    EXPECT_FALSE(error.isEmpty());
    // A save replaces the file whole and leaves no temporary files behind.
    avi.SetFilePath(path);
    ASSERT_EQ(avi.SaveFile(), 1);
    EXPECT_EQ(ReadAll(path), avi.ToBytes());
    // The one file left is a.qvf itself.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files).size(), 1);
}
