#include "platform/LogFont.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {
LogFontRecord sampleRecord()
{
    LogFontRecord rec;
    rec.lf.lfHeight = -16;
    rec.lf.lfEscapement = 900;
    rec.lf.lfWeight = 700;
    rec.lf.lfItalic = 1;
    rec.lf.lfStrikeOut = 1;
    rec.lf.lfCharSet = 134;
    rec.lf.lfOutPrecision = 3;
    rec.lf.lfClipPrecision = 2;
    rec.lf.lfPitchAndFamily = 0x31;
    rec.lf.SetFaceName(QStringLiteral("宋体"));
    rec.trailing = 7;
    return rec;
}

// The same record as the Windows program lays it out: 92 bytes of LOGFONTW, then the trailing int.
QByteArray sampleBytes()
{
    return QByteArray::fromHex("f0ffffff 00000000 84030000 00000000 bc020000"
                               "01 00 01 86 03 02 00 31"
                               "8b5b 534f" +
                               QByteArray(120, '0') + "07000000");
}
} // namespace

TEST(LogFont, RecordLayoutIs96BytesLittleEndian)
{
    const LogFontRecord rec = sampleRecord();
    const QByteArray bytes = LogFontToBytes(rec);
    ASSERT_EQ(bytes.size(), kLogFontRecordSize);
    EXPECT_EQ(bytes.toHex(), sampleBytes().toHex());

    LogFontRecord back;
    ASSERT_TRUE(LogFontFromBytes(bytes, back));
    EXPECT_EQ(LogFontToBytes(back), bytes);
    EXPECT_EQ(back.lf.FaceName(), QStringLiteral("宋体"));
    EXPECT_FALSE(LogFontFromBytes(bytes.left(95), back));

    // Through the archive: 96 raw bytes; a cut record fails the load.
    QByteArray stored;
    QBuffer out(&stored);
    out.open(QIODevice::WriteOnly);
    {
        CArchive ar(&out, CArchive::store);
        LogFontRecord r = rec;
        SerializeLogFont(ar, r);
        ar.Flush();
    }
    EXPECT_EQ(stored, bytes);
    QByteArray cut = stored.left(90);
    QBuffer in(&cut);
    in.open(QIODevice::ReadOnly);
    CArchive ar(&in, CArchive::load);
    LogFontRecord r;
    EXPECT_THROW(SerializeLogFont(ar, r), CArchiveException);
}

TEST(LogFont, FaceNameIsCutTo31Characters)
{
    LOGFONTW lf;
    lf.SetFaceName(QString(40, QLatin1Char('x')));
    EXPECT_EQ(lf.FaceName().size(), 31);
    EXPECT_EQ(lf.lfFaceName[31], 0);
}

TEST(LogFont, QFontFromLogFont)
{
    LOGFONTW lf;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    for (int h : {-12, -16, -24}) {
        lf.lfHeight = h;
        const QFont f = LogFontToQFont(lf);
        EXPECT_EQ(f.pixelSize(), -h);
        EXPECT_TRUE(f.bold());
        EXPECT_TRUE(f.italic());
        EXPECT_TRUE(f.underline());
        EXPECT_FALSE(f.strikeOut());
        EXPECT_FALSE(f.kerning());
        EXPECT_TRUE(f.styleStrategy() & QFont::NoAntialias);
    }
    // A positive height is the cell height: ascent + descent fills it as closely as possible.
    lf.lfHeight = 16;
    QFont f = LogFontToQFont(lf);
    EXPECT_LE(QFontMetrics(f).height(), 16);
    f.setPixelSize(f.pixelSize() + 1);
    EXPECT_GT(QFontMetrics(f).height(), 16);
}

TEST(LogFont, WindowsFacesResolveToInstalledFaces)
{
    const QString def = QStringLiteral("WenQuanYi Zen Hei Sharp");
    ASSERT_EQ(DefaultFaceName(), def);
    for (const char16_t* face : {u"宋体", u"新宋体", u"SimSun", u"NSimSun", u"黑体", u"SimHei", u"微软雅黑",
                                 u"Microsoft YaHei", u"", u"No Such Face"}) {
        const QString name = QString::fromUtf16(face);
        SCOPED_TRACE(name.toStdString());
        if (!QFontDatabase::hasFamily(name)) {
            EXPECT_EQ(ResolveFaceName(name), def);
        }
    }
    EXPECT_EQ(ResolveFaceName(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    const QString arial = ResolveFaceName(QStringLiteral("Arial"));
    EXPECT_TRUE(QFontDatabase::hasFamily(arial)) << arial.toStdString();

    LOGFONTW lf;
    lf.lfHeight = -16;
    lf.SetFaceName(QStringLiteral("宋体"));
    if (!QFontDatabase::hasFamily(QStringLiteral("宋体"))) {
        EXPECT_EQ(QFontInfo(LogFontToQFont(lf)).family(), def);
    }
}
