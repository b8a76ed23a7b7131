/*
 * Checks GIF writing at three depths: the LZW encoder and the octree quantizer on their own,
 * single images saved through CKNGifFile, and whole animations written by KNToGIFFile. Images with
 * known colours go into a temporary folder and are then compared byte for byte or read back with
 * GifDecoded and compared pixel by pixel. Raw LZW data are held against what GiflibEncode gives
 * for the same indices. Random input comes from fixed seeds, so a failing case repeats exactly.
 * The last two tests make saves fail and expect the old file to stay unchanged and alone in its
 * folder.
 */
#include "GifDecoded.h"
#include "KNGifFile.h"
#include "KNLzwEncoder.h"
#include "KinoraTestUtil.h"
#include "OctreeQuantizer.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/resource.h>

namespace {

// A file that can't be opened reads as empty, so the comparison in the calling test fails rather
// than this helper.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes ints so that values above 0x7F can stand in the braces without a narrowing error; each is
// cut to its low byte.
QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

// A width x height RGB32 image whose pixels are drawn from colours, each colour used at least once.
QImage RandomImage(int width, int height, const std::vector<QRgb>& colours, unsigned seed)
{
    std::mt19937 rng(seed);
    QImage img(width, height, QImage::Format_RGB32);
    for (int i = 0; i < width * height; ++i) {
        // The first pixels take the colours in order and the later ones draw at random, so the
        // image has exactly the asked number of colours as long as width x height is not smaller
        // than that number. A 40 x 30 image of 256 colours has 256 fixed pixels and 944 random
        // ones.
        const size_t c = size_t(i) < colours.size() ? size_t(i) : size_t(rng() % colours.size());
        img.setPixel(i % width, i / width, colours[c]);
    }
    return img;
}

// Blue is i itself, which keeps the colours apart for n up to 256. From i = 256 on all three
// channels repeat, since 37 x 256 and 91 x 256 are multiples of 256.
std::vector<QRgb> DistinctColours(int n)
{
    std::vector<QRgb> colours;
    for (int i = 0; i < n; ++i)
        colours.push_back(qRgb((i * 37) & 0xFF, (i * 91 + 13) & 0xFF, i & 0xFF));
    return colours;
}

// Lists the pixels row by row from the top, with alpha forced to 0xFF so that only the colour
// counts in a comparison.
std::vector<QRgb> ImagePixels(const QImage& img)
{
    std::vector<QRgb> px;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            px.push_back(img.pixel(x, y) | 0xFF000000);
    }
    return px;
}

bool SaveOne(const QString& path, QImage& img, uint16_t delay = 10)
{
    CKNGifFile gif;
    gif.AddFrame(&img, delay);
    return gif.Save(path);
}

TEST(KinoraGif, TwoByTwoFrameIsWrittenByteForByte)
{
    QTemporaryDir dir;
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(255, 0, 0));
    img.setPixel(0, 1, qRgb(0, 0, 255));
    img.setPixel(1, 1, qRgb(255, 0, 0));
    const QString path = dir.filePath("tiny.gif");
    // The two bytes of the delay differ, so a wrong byte order would show: the file must hold 02
    // 01.
    ASSERT_TRUE(SaveOne(path, img, 0x0102));

    QByteArray expected;
    expected += "GIF89a";
    expected += Bytes({0x02, 0x00, 0x02, 0x00, 0x20, 0x00, 0x00}); // 2 x 2, colour resolution 3
    expected += Bytes({0x21, 0xFF, 0x0B});
    expected += "NETSCAPE2.0";
    expected += Bytes({0x03, 0x01, 0x00, 0x00, 0x00});                   // loop forever
    expected += Bytes({0x21, 0xF9, 0x04, 0x04, 0x02, 0x01, 0x00, 0x00}); // do not dispose, delay 0x102
    // 0x82 is the local table flag 0x80 plus 3 - 1 for a table of 2^3 entries. The picture has two
    // colours, and the other six entries are the 18 zero bytes below.
    expected += Bytes({0x2C, 0, 0, 0, 0, 0x02, 0x00, 0x02, 0x00, 0x82}); // local table of 8
    expected += Bytes({0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00});             // blue comes first in the tree
    expected += QByteArray(18, '\0');
    // Code size 3; indices 1 1 0 1 as the 4-bit codes clear 1 1 0 1 end.
    expected += Bytes({0x03, 0x03, 0x18, 0x01, 0x91, 0x00, 0x3B});
    EXPECT_EQ(ReadAll(path).toHex(' '), expected.toHex(' '));
}

TEST(KinoraGif, ColourCountsRoundTripWithTheirCodeSize)
{
    // The counts lie on both sides of each power of two from 8 to 128, because the code size steps
    // up just after one: 16 colours fit in 4 bits, 17 need 5. Fewer than 8 colours still use 3
    // bits.
    const struct
    {
        int colours;
        int bits;
    } cases[] = {{1, 3},  {2, 3},  {8, 3},  {9, 4},   {16, 4},  {17, 5},  {32, 5},
                 {33, 6}, {64, 6}, {65, 7}, {128, 7}, {129, 8}, {200, 8}, {256, 8}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours);
        QImage img = RandomImage(40, 30, DistinctColours(c.colours), unsigned(c.colours));
        const QString path = dir.filePath(QString("c%1.gif").arg(c.colours));
        ASSERT_TRUE(SaveOne(path, img));
        const QByteArray bytes = ReadAll(path);
        // Byte 10 is the packed field of the screen descriptor: bits - 1 as the colour resolution
        // and no flag for a global table. 5 bits give 0x40.
        EXPECT_EQ(uint8_t(bytes[10]), uint8_t((c.bits - 1) << 4));
        // Adds up the parts before the LZW data: signature and screen descriptor 13, loop
        // extension 19, graphic control 8, image descriptor 10, then three bytes per table entry.
        // With 3 bits that is 50 + 24 = 74.
        const int codeSizeAt = 13 + 19 + 8 + 10 + 3 * (1 << c.bits);
        ASSERT_GT(bytes.size(), codeSizeAt);
        EXPECT_EQ(int(bytes[codeSizeAt]), c.bits);

        const GifDecoded gif = GifDecoded::FromFile(path);
        ASSERT_TRUE(gif.ok);
        ASSERT_EQ(gif.frames.size(), 1u);
        EXPECT_EQ(gif.frames[0].bits, c.bits);
        EXPECT_EQ(gif.frames[0].Pixels(), ImagePixels(img));
    }
}

TEST(KinoraGif, FullCodeTablesRestartAndDecodeExactly)
{
    QTemporaryDir dir;
    // Noise seldom repeats a string, so nearly every code adds a table entry. At 8 bits a table
    // has 4096 - 258 = 3838 free codes, and 76800 pixels fill it many times over.
    QImage img = RandomImage(320, 240, DistinctColours(256), 7);
    const QString path = dir.filePath("noise.gif");
    ASSERT_TRUE(SaveOne(path, img));
    const GifDecoded gif = GifDecoded::FromFile(path);
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].Pixels(), ImagePixels(img));
}

// Up to the first full table our codes, their widths and the sub-blocks equal giflib's. One encoder
// serves every code size in turn.
TEST(KinoraGif, LzwStreamMatchesGiflibBeforeTheTableFills)
{
    CKNLzwEncoder lzw;
    // Size 3 comes twice, the second time after a larger one, so state left over from an earlier
    // Encode would show as a difference.
    for (int bits : {8, 3, 5, 3}) {
        SCOPED_TRACE(bits);
        std::mt19937 rng(static_cast<unsigned>(bits));
        // 3000 indices add at most 2999 entries, fewer than the 3838 free codes at 8 bits, so the
        // table can't fill and the way either encoder restarts plays no part.
        std::vector<uint8_t> indices(3000);
        for (uint8_t& i : indices)
            i = uint8_t(rng() % (1u << bits));
        std::vector<uint8_t> ours;
        lzw.Encode(indices.data(), indices.size(), bits, ours);
        size_t offset = 0;
        const QByteArray theirs = GiflibEncode(indices, 60, 50, bits, &offset);
        ASSERT_GT(theirs.size(), int(offset) + 2);
        EXPECT_EQ(int(theirs[int(offset)]), bits);
        // From offset on, giflib's bytes are the code size, the sub-blocks with their terminator,
        // and the trailer. Encode gives neither the first nor the last, hence + 1 and - 2.
        const QByteArray theirData = theirs.mid(int(offset) + 1, theirs.size() - int(offset) - 2);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ours.data()), int(ours.size())).toHex(),
                  theirData.toHex());
    }
}

// Data that fill their last sub-block exactly end with the terminator alone, as giflib's do.
TEST(KinoraGif, DataEndingOnASubBlockBoundaryGetNoEmptyBlock)
{
    CKNLzwEncoder lzw;
    std::mt19937 rng(11);
    int boundaries = 0;
    // The compressed size of random data can't be chosen directly, so lengths are tried until
    // three of them end on a boundary. Below 1500 indices the table doesn't fill.
    for (size_t n = 300; n < 1500 && boundaries < 3; ++n) {
        std::vector<uint8_t> indices(n);
        for (uint8_t& i : indices)
            i = uint8_t(rng() & 0xFF);
        std::vector<uint8_t> ours;
        lzw.Encode(indices.data(), n, 8, ours);
        // Without an empty block the data are k full blocks plus the terminator.
        if ((ours.size() - 1) % 256 != 0)
            continue;
        ++boundaries;
        size_t offset = 0;
        const QByteArray theirs = GiflibEncode(indices, int(n), 1, 8, &offset);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ours.data()), int(ours.size())).toHex(),
                  theirs.mid(int(offset) + 1, theirs.size() - int(offset) - 2).toHex());
        EXPECT_EQ(ours.back(), 0);
        // The size is 256 k + 1, so the length byte of the last full block stands 257 from the
        // end: at index 256 of 513 bytes.
        EXPECT_EQ(ours[ours.size() - 257], 255);
    }
    // An extra empty block would make the size 256 k + 2, which the loop skips, so that error
    // shows up here as a count of zero.
    EXPECT_GT(boundaries, 0);
}

TEST(KinoraGif, MoreThan256ColoursAreReducedTo256)
{
    QImage img(64, 64, QImage::Format_RGB32);
    // x sets red and y sets green in steps of 4, so each of the 4096 pixels has a colour of its
    // own.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("many.gif");
    ASSERT_TRUE(SaveOne(path, img));
    const GifDecoded gif = GifDecoded::FromFile(path);
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].bits, 8);
    const std::vector<QRgb> got = gif.frames[0].Pixels();
    const std::vector<QRgb> want = ImagePixels(img);
    std::set<QRgb> distinct(got.begin(), got.end());
    EXPECT_LE(distinct.size(), 256u);
    EXPECT_GT(distinct.size(), 128u);
    // Sums the absolute differences of all three channels, so the bound of 24 per pixel allows
    // about 8 per channel.
    long error = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        error += qAbs(qRed(got[i]) - qRed(want[i])) + qAbs(qGreen(got[i]) - qGreen(want[i])) +
                 qAbs(qBlue(got[i]) - qBlue(want[i]));
    }
    EXPECT_LT(double(error) / double(got.size()), 24.0);
}

// When a colour makes one leaf too many, the reducible node of the deepest level whose children hold
// the fewest pixels is merged; a node earlier in the list (the newer one) keeps a tie.
TEST(KinoraGif, OctreeMergesTheLightestNodeNewestFirstOnATie)
{
    // Blues 0 and 1 differ only in the lowest bit and so share a deepest node, as do 2 and 3. In
    // the first case the nodes hold 2 and 4 pixels, so 0 and 1 merge and their mean 0.5 is cut to
    // 0. In the second both hold 2, the newer pair merges, and 2.5 is cut to 2.
    const struct
    {
        const char* what;
        std::vector<std::pair<int, int>> blueAndCount; // colours (0, 0, blue), fed in this order
        std::vector<QRgb> table;
    } cases[] = {
        {"fewest pixels", {{0, 1}, {1, 1}, {2, 3}, {3, 1}}, {qRgb(0, 0, 0), qRgb(0, 0, 2), qRgb(0, 0, 3)}},
        {"tie", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {qRgb(0, 0, 0), qRgb(0, 0, 1), qRgb(0, 0, 2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        COctreeQuantizer octree(8, 3);
        for (auto [blue, count] : c.blueAndCount) {
            for (int i = 0; i < count; ++i)
                octree.AddPixel(0, 0, uint8_t(blue));
        }
        EXPECT_EQ(octree.GetLeafCount(), 3);
        EXPECT_EQ(octree.GetColorTable(), c.table);
    }
}

// An image is fed bottom row first, left to right, one pixel at a time (runs of one colour may go in
// at once without changing the outcome).
TEST(KinoraGif, OctreeTakesAnImageBottomRowFirst)
{
    // Runs of one to five pixels make some 640 random colours out of 1920 pixels. That is far
    // above 256, so nodes merge while pixels still arrive and the feeding order can change the
    // table.
    QImage img(48, 40, QImage::Format_RGB32);
    std::mt19937 rng(3);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width();) {
            const QRgb c = qRgb(int(rng() & 0xFF), int(rng() & 0xFF), int(rng() & 0xFF));
            for (int run = int(rng() % 5) + 1; run > 0 && x < img.width(); --run)
                img.setPixel(x++, y, c);
        }
    }
    COctreeQuantizer whole;
    whole.ProcessImage(img);
    COctreeQuantizer byPixel;
    for (int y = img.height() - 1; y >= 0; --y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            byPixel.AddPixel(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
        }
    }
    EXPECT_EQ(whole.GetLeafCount(), byPixel.GetLeafCount());
    EXPECT_LE(whole.GetLeafCount(), 256);
    EXPECT_EQ(whole.GetColorTable(), byPixel.GetColorTable());
}

TEST(KinoraGif, EffectFileLoopsWithTheFramesAndDelays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("effect.gif");
    tagKNAnimParam p = MakeParam(1, u"文字A", 64, 32);
    // Wider than the 16-bit delay field of the file; the low half, 5, is what must come back.
    p.m_wDelay = 0x10005;
    ASSERT_EQ(KNToGIFFile(&p, reinterpret_cast<const char16_t*>(path.utf16())), 1);
    const GifDecoded gif = GifDecoded::FromFile(path);
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.width, 64);
    EXPECT_EQ(gif.height, 32);
    EXPECT_TRUE(gif.loopsForever);
    ASSERT_EQ(gif.frames.size(), 37u);
    for (const GifDecoded::Frame& f : gif.frames) {
        EXPECT_EQ(f.delay, 5);
        EXPECT_EQ(f.disposal, 1); // do not dispose
    }
    EXPECT_EQ(gif.frames.front().Pixels(), gif.frames.back().Pixels());
    // The frames as the renderer made them (two colours each) come back exactly.
    KNFrames frames(p);
    ASSERT_EQ(frames.count, 37);
    for (int i = 0; i < frames.count; ++i)
        EXPECT_EQ(gif.frames[size_t(i)].Pixels(), ImagePixels(frames.Image(i))) << i;
}

TEST(KinoraGif, FailedWritesLeaveNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.gif");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    QImage good(8, 8, QImage::Format_RGB32);
    good.fill(qRgb(1, 2, 3));
    QImage unreadable;
    // GIF sizes are 16-bit, so this frame is one pixel over the widest possible, 65535. The null
    // check keeps a failed allocation from passing as the unreadable case.
    QImage tooWide(65536, 1, QImage::Format_RGB32);
    ASSERT_FALSE(tooWide.isNull());
    tooWide.fill(0);

    struct Case
    {
        const char* what;
        std::vector<QImage*> frames;
    };
    const Case cases[] = {
        {"no frames", {}},
        {"unreadable first frame", {&unreadable, &good}},
        {"unreadable later frame", {&good, &unreadable, &good}},
        {"too wide for 16 bits", {&good, &tooWide}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKNGifFile gif;
        for (QImage* img : c.frames)
            gif.AddFrame(img, 5);
        EXPECT_FALSE(gif.Save(path));
        EXPECT_EQ(ReadAll(path), QByteArray("old contents"));
        // Hidden files are listed too, so a leftover temporary file with a dotted name would be
        // noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.gif"});
    }

    tagKNAnimParam p = MakeParam(8, u"AB");
    EXPECT_EQ(KNToGIFFile(&p, nullptr), 0);
    EXPECT_EQ(KNToGIFFile(&p, u""), 0);
    const QString missing = dir.filePath("no/such/folder/x.gif");
    EXPECT_EQ(KNToGIFFile(&p, reinterpret_cast<const char16_t*>(missing.utf16())), 0);
    // An unknown effect is told apart from a failed write: it gives KN_ERR_PARAM, while a null,
    // empty or unreachable path gives 0.
    p.m_nEffectId = 42;
    EXPECT_EQ(KNToGIFFile(&p, reinterpret_cast<const char16_t*>(path.utf16())), KN_ERR_PARAM);
    EXPECT_EQ(ReadAll(path), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"keep.gif"});
}

// A file system that fills up: the process may not write a file beyond limit bytes while the guard
// lives (and gets EFBIG instead of SIGXFSZ), as on a disk with that much room left.
class FileSizeLimit
{
public:
    // The signal is ignored before the limit drops, or a write in between could end the process.
    // Only the soft limit changes, since an ordinary process can't raise a lowered hard limit
    // again.
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_old;
        l.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    // Raises the limit first, while SIGXFSZ is still ignored, and only then brings the old handler
    // back.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(KinoraGif, AFullDiskIsNoSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.gif");
    const QByteArray old(40, 'o');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    tagKNAnimParam p = MakeParam(8, u"AB");
    const QString fullPath = dir.filePath("full.gif");
    ASSERT_EQ(KNToGIFFile(&p, reinterpret_cast<const char16_t*>(fullPath.utf16())), 1);
    const QByteArray full = ReadAll(fullPath);
    // Half the file must lie well past the 32 bytes of header and loop extension, so that this
    // limit cuts into the frames.
    ASSERT_GT(full.size(), 1000);
    ASSERT_TRUE(QFile::remove(fullPath));

    const auto* wide = reinterpret_cast<const char16_t*>(path.utf16());
    // Room for nothing, for part of the header, for part of the frames, and for all but the trailer.
    for (rlim_t limit : {rlim_t(0), rlim_t(20), rlim_t(full.size() / 2), rlim_t(full.size() - 1)}) {
        SCOPED_TRACE(limit);
        int result = -99;
        {
            // Hides the outer full inside this block. The limit holds for the whole process, so
            // the block ends before the checks run.
            FileSizeLimit full(limit);
            result = KNToGIFFile(&p, wide);
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.gif"});
    }
    // With room enough, the same call writes the file.
    EXPECT_EQ(KNToGIFFile(&p, wide), 1);
    EXPECT_EQ(ReadAll(path), full);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.gif"});
}

} // namespace
