/*
 * Checks the 96-byte binary form of a font record and the way its fields become a QFont. Two
 * helpers build the same record, once from fields and once from literal bytes, so the writer is
 * held to a fixed layout and not merely to its own reader. The later tests move from single fonts
 * to face-name resolution and then to the cache behind it, which they fill, clear, read from
 * several threads and make stale by changing the font database. Results depend on the installed
 * fonts, so some checks run only when a family is absent.
 */
#include "platform/LogFont.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {
// Must stay in step with sampleBytes(). The fields not set here, such as the width and the
// underline flag, are expected as zeros there, so the comparison also relies on the defaults of a
// new LogFontRecord.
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
    // fromHex skips the spaces, which only group the fields. -16 is f0ffffff, 900 is 0x384 and so
    // 84030000, and the two name characters U+5B8B and U+4F53 become 8b5b and 534f. The 120 zero
    // digits are 60 bytes: 28 bytes of numbers, 4 of name and 60 of padding give 92, and the
    // trailing 7 brings the record to 96.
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
    // Writing the loaded record again compares all its stored fields in one step.
    EXPECT_EQ(LogFontToBytes(back), bytes);
    EXPECT_EQ(back.lf.FaceName(), QStringLiteral("宋体"));
    EXPECT_FALSE(LogFontFromBytes(bytes.left(95), back));

    // Through the archive: 96 raw bytes; a cut record fails the load.
    QByteArray stored;
    QBuffer out(&stored);
    out.open(QIODevice::WriteOnly);
    {
        CArchive ar(&out, CArchive::store);
        // The same function stores or loads according to the archive's mode, so it gets a
        // modifiable copy of the const record.
        LogFontRecord r = rec;
        SerializeLogFont(ar, r);
        ar.Flush();
    }
    EXPECT_EQ(stored, bytes);
    // 90 bytes end two bytes before the face name does, so the load runs out of data inside the
    // record.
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
    // The name field is 64 bytes, or 32 UTF-16 units; the last one is kept for the terminating
    // zero, which leaves 31 for text.
    EXPECT_EQ(lf.lfFaceName[31], 0);
}

TEST(LogFont, QFontFromLogFont)
{
    LOGFONTW lf;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    // A negative height gives the character size directly, so -12 must become a pixel size of
    // exactly 12.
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
    // This check and the one after the increment pin the size from both sides: the chosen size
    // fits into 16 pixels and one pixel more no longer does.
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
        // Where the family really is installed, falling back to the default is not expected, so
        // the check is left out.
        if (!QFontDatabase::hasFamily(name)) {
            EXPECT_EQ(ResolveFaceName(name), def);
        }
    }
    EXPECT_EQ(ResolveFaceName(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    // Which family stands in for Arial varies between machines; the test only asks that the answer
    // is one that exists.
    const QString arial = ResolveFaceName(QStringLiteral("Arial"));
    EXPECT_TRUE(QFontDatabase::hasFamily(arial)) << arial.toStdString();

    LOGFONTW lf;
    lf.lfHeight = -16;
    lf.SetFaceName(QStringLiteral("宋体"));
    if (!QFontDatabase::hasFamily(QStringLiteral("宋体"))) {
        // QFontInfo reports the family that was actually matched, whereas QFont::family() would
        // only repeat the requested one.
        EXPECT_EQ(QFontInfo(LogFontToQFont(lf)).family(), def);
    }
}

namespace {

// DejaVu Sans with its family renamed (same length, so every offset stays): a face that is
// installed only while the test adds it.
QByteArray RenamedFace(const QByteArray& from, const QByteArray& to)
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // Puts a zero byte before each character, which turns ASCII into big-endian UTF-16: "De"
    // becomes 00 44 00 65.
    auto utf16be = [](const QByteArray& s) {
        QByteArray b;
        for (const char c : s)
            b.append('\0').append(c);
        return b;
    };
    // A TrueType name table can hold a name both in single bytes and in UTF-16, so both forms are
    // replaced. `from` and `to` must have equal lengths, as the 11 characters of "DejaVu Sans" and
    // "KorvTest Ab" do.
    bytes.replace(from, to);
    bytes.replace(utf16be(from), utf16be(to));
    return bytes;
}

// Gives 5 faces x 4 heights x 2 weights = 40 records, with negative, positive and zero heights.
std::vector<LOGFONTW> SampleRecords()
{
    std::vector<LOGFONTW> records;
    for (const char16_t* face : {u"宋体", u"Arial", u"DejaVu Sans", u"No Such Face", u""}) {
        for (const int height : {-16, 16, 24, 0}) {
            for (const int weight : {400, 700}) {
                LOGFONTW lf;
                lf.SetFaceName(QString::fromUtf16(face));
                lf.lfHeight = height;
                lf.lfWeight = weight;
                records.push_back(lf);
            }
        }
    }
    return records;
}

} // namespace

TEST(LogFont, ResolutionsAreKeptUntilTheFontDatabaseChanges)
{
    // Kept answers give the fonts that asking every time gives, on any thread.
    const std::vector<LOGFONTW> records = SampleRecords();
    std::vector<QFont> asked;
    for (const LOGFONTW& lf : records) {
        // Clearing before each conversion makes every answer in `asked` a fresh one, the baseline
        // for the kept answers below.
        ClearFontResolutionCache();
        asked.push_back(LogFontToQFont(lf));
    }
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(LogFontToQFont(records[i]), asked[i]) << i;
        EXPECT_EQ(LogFontToQFont(records[i]).pixelSize(), asked[i].pixelSize()) << i;
    }
    // Empties the cache so that the four threads start by filling it at the same time; their later
    // rounds can then read kept answers.
    ClearFontResolutionCache();
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                for (size_t i = 0; i < records.size(); ++i) {
                    const QFont f = LogFontToQFont(records[i]);
                    // `asked` and `records` no longer change at this point, so the threads can
                    // share them by reference without a lock.
                    if (f.family() != asked[i].family() || f.pixelSize() != asked[i].pixelSize())
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);

    // A face added to the application is seen at once, and forgotten when it goes.
    const QByteArray face = RenamedFace("DejaVu Sans", "KorvTest Ab");
    if (face.isEmpty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const QString name = QStringLiteral("KorvTest Ab");
    ASSERT_FALSE(QFontDatabase::hasFamily(name));
    EXPECT_EQ(ResolveFaceName(name), DefaultFaceName()); // kept from here on
    const int id = QFontDatabase::addApplicationFontFromData(face);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(name));
    // The fallback for this name was kept a moment ago, so this passes only if adding the font
    // discards that answer.
    EXPECT_EQ(ResolveFaceName(name), name);
    QFontDatabase::removeApplicationFont(id);
    EXPECT_EQ(ResolveFaceName(name), DefaultFaceName());
}
