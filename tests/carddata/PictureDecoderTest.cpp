// The bounded picture decoder: JPEG scans counted from the markers, pictures refused for
// their scans, their scans times pixels, a passed deadline or a stop request, and the
// refusal named where the compile reports it.
#include "richtext/PictureDecoder.h"
#include "carddata/LedBitmapList.h"
#include "carddata/LedBorderFrame.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedPlayListCardWriter.h"
#include "common/BoundedRun.h"
#include "common/TempHome.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

QImage Pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 11) & 0xFF, (x ^ y) & 0xFF));
    }
    return img;
}

QByteArray Jpeg(const QImage& img, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(90);
    EXPECT_TRUE(writer.write(img));
    return bytes;
}

// The picture with its last scan repeated: a small file whose scans all pass over every
// block of the picture, as in a file made to take minutes to decode.
QByteArray ManyScans(const QByteArray& jpeg, int extra)
{
    const qsizetype lastScan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    EXPECT_GT(lastScan, 0);
    EXPECT_GT(end, lastScan);
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    return jpeg.left(end) + scan.repeated(extra) + jpeg.mid(end);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A three-frame animation (red, green, blue) of the rich-text library's fixtures.
QString FramesGif()
{
    return QStringLiteral(KORV_TEST_DATA_DIR "/../richtext/fixtures/frames.gif");
}

} // namespace

TEST(PictureDecoder, CountsTheScansOfAJpegFromItsMarkers)
{
    const QImage img = Pattern(64, 48);
    const QByteArray baseline = Jpeg(img, false);
    const QByteArray progressive = Jpeg(img, true);
    EXPECT_EQ(CPictureDecoder::CountJpegScans(baseline), 1);
    const int scans = CPictureDecoder::CountJpegScans(progressive);
    EXPECT_GT(scans, 1);
    EXPECT_EQ(CPictureDecoder::CountJpegScans(ManyScans(progressive, 1000)), scans + 1000);
    EXPECT_EQ(CPictureDecoder::CountJpegScans(ManyScans(progressive, 1000), 50), 51); // stops past the cap
    // Not JPEG, or cut anywhere: no scans or fewer, never a read past the end.
    EXPECT_EQ(CPictureDecoder::CountJpegScans(QByteArray("GIF89a")), 0);
    EXPECT_EQ(CPictureDecoder::CountJpegScans(QByteArray()), 0);
    for (qsizetype cut = 0; cut < progressive.size(); cut += 7)
        EXPECT_LE(CPictureDecoder::CountJpegScans(progressive.left(cut)), scans);
}

TEST(PictureDecoder, DecodesWhatTheReaderDecodesAndRefusesBeyondItsBounds)
{
    const QImage img = Pattern(100, 60);
    const QByteArray progressive = Jpeg(img, true);
    const int scans = CPictureDecoder::CountJpegScans(progressive);

    // Within the bounds: the same picture as the plain reader gives.
    QByteArray copy = progressive;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const QImage expected = QImageReader(&buffer).read();
    QString error;
    EXPECT_EQ(CPictureDecoder::Decode(progressive, QStringLiteral("p.jpg"), &error), expected);
    EXPECT_TRUE(error.isEmpty());

    CPictureDecoder::Limits exact;
    exact.maxScanPixels = qint64(scans) * 100 * 60;
    EXPECT_FALSE(CPictureDecoder::Decode(progressive, QStringLiteral("p.jpg"), nullptr, {}, exact).isNull());

    struct Case
    {
        const char* name;
        QByteArray bytes;
        CPictureDecoder::Limits limits;
        CPictureDecoder::CancelCheck cancel;
        const char* reason;
    };
    CPictureDecoder::Limits scanPixels = exact;
    scanPixels.maxScanPixels -= 1;
    CPictureDecoder::Limits deadline;
    deadline.timeoutMs = 0;
    CPictureDecoder::Limits memory;
    memory.allocationMb = 1;
    const Case cases[] = {
        {"a thousand scans", ManyScans(progressive, 1000), {}, {}, "scans, refused"},
        {"scans times pixels", progressive, scanPixels, {}, "scans of 100 x 60"},
        {"deadline", progressive, deadline, {}, "not decoded within"},
        {"stop request", progressive, {}, [] { return true; }, "decoding stopped"},
        {"allocation limit", Jpeg(Pattern(1200, 1000), false), memory, {}, "h.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_TRUE(
            CPictureDecoder::Decode(c.bytes, QStringLiteral("h.jpg"), &why, c.cancel, c.limits).isNull());
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
        EXPECT_TRUE(why.startsWith(QLatin1String("h.jpg"))) << why.toStdString();
    }
}

TEST(PictureDecoder, ARefusedPictureIsSentBlankAndNamedInTheStatus)
{
    TempHome home;
    const QString path = home.filePath(QStringLiteral("scans.jpg"));
    WriteFile(path, ManyScans(Jpeg(Pattern(320, 240), true), 1000));

    QString error;
    const QImage frame = CLedBitmapList::LoadPictureForCard(path, 16, 8, &error);
    ASSERT_EQ(frame.size(), QSize(16, 8));
    EXPECT_EQ(frame.pixel(3, 3) & 0xFFFFFF, 0u);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();

    // Through the play list's frames: the compile goes on and names the file.
    struct Source : CLedPlayListCardWriter::IFrameSource
    {
        QList<QImage> RenderEntry(int, const CLedPlayListCardWriter::Entry& e, int w, int h,
                                  QString* why) override
        {
            CLedBitmapList list;
            list.RenderFileForCard(nullptr, e.path, w, h, why);
            return {list.GetFrame(0)};
        }
    } source;
    CLedPlayListCardWriter::Params p;
    p.name = QStringLiteral("图文1");
    p.entries = {{path, 1, 0, 0, 0}};
    p.width = 16;
    p.height = 8;
    CLedCardBuffer buf;
    EXPECT_TRUE(CLedPlayListCardWriter::WriteBody(buf, p, source));
    ASSERT_EQ(buf.Warnings().size(), 1);
    EXPECT_TRUE(buf.Warnings()[0].contains(path));
    EXPECT_TRUE(buf.Warnings()[0].contains(QStringLiteral("图文1")));
}

// A 116 KB JPEG of a thousand progressive scans, named as whatever the test says: every path
// that reads a user's picture refuses it at once, whatever the name.
TEST(PictureDecoder, EveryPictureOfAUserFileGoesThroughItWhateverTheName)
{
    TempHome home;
    const QByteArray scans = ManyScans(Jpeg(Pattern(320, 240), true), 1000);
    const QString gif = home.filePath(QStringLiteral("scans.gif"));
    const QString png = home.filePath(QStringLiteral("scans.png"));
    WriteFile(gif, scans);
    WriteFile(png, scans);
    const int code = boundedrun::RunWithMemoryBound(
        long(300) << 20,
        [&] {
            int failures = 0;
            // The play list's frames for the card and for the preview.
            CLedBitmapList card;
            QString error;
            if (card.RenderFileForCard(nullptr, gif, 16, 8, &error) != CONTENT_GIF || card.GetCount() != 0 ||
                !error.contains(gif) || !error.contains(QStringLiteral("scans, refused")))
                failures |= 1;
            CLedBitmapList preview;
            error.clear();
            preview.RenderFile(nullptr, gif, nullptr, QSize(20, 12), 2, &error);
            if (preview.GetCount() != 0 || !error.contains(QStringLiteral("scans, refused")))
                failures |= 2;
            // A custom border's picture.
            error.clear();
            if (!CLedBorderFrame::LoadCustomPicture(png, &error).isNull() ||
                !error.contains(QStringLiteral("scans, refused")))
                failures |= 4;
            return failures;
        },
        30);
    EXPECT_EQ(code, 0);

    // Pictures are told by their content: a PNG named .jpg is a border all the same, an
    // animation named .gif still gives its three frames, a PNG named .gif its one.
    const QString named = home.filePath(QStringLiteral("png.jpg"));
    ASSERT_TRUE(Pattern(8, 4).save(named, "PNG"));
    EXPECT_EQ(CLedBorderFrame::LoadCustomPicture(named).size(), QSize(8, 4));
    const QString pngGif = home.filePath(QStringLiteral("png.gif"));
    ASSERT_TRUE(Pattern(8, 4).save(pngGif, "PNG"));
    for (const auto& [path, count] : {std::pair{FramesGif(), 3}, std::pair{pngGif, 1}}) {
        CLedBitmapList frames;
        QString error;
        EXPECT_EQ(frames.RenderFileForCard(nullptr, path, 8, 4, &error), CONTENT_GIF);
        EXPECT_EQ(frames.GetCount(), count) << error.toStdString();
    }
}

TEST(PictureDecoder, AStopRequestEndsADecodeOfThePlayList)
{
    TempHome home;
    const QString jpeg = home.filePath(QStringLiteral("photo.jpg"));
    WriteFile(jpeg, Jpeg(Pattern(64, 48), true));
    const auto stop = [] { return true; };
    for (const QString& path : {jpeg, FramesGif()}) {
        CLedBitmapList list;
        QString error;
        list.RenderFileForCard(nullptr, path, 16, 8, &error, stop);
        EXPECT_TRUE(error.contains(QStringLiteral("decoding stopped"))) << error.toStdString();
    }

    // The writer hands the compile's stop request to its source for the time of the call.
    struct Source : CLedPlayListCardWriter::IFrameSource
    {
        std::function<bool()> stop;
        bool stoppedWhileRendering = false;
        QList<QImage> RenderEntry(int, const CLedPlayListCardWriter::Entry&, int, int, QString*) override
        {
            stoppedWhileRendering = stop && stop();
            return {};
        }
        void SetStopRequest(std::function<bool()> s) override { stop = std::move(s); }
    } source;
    CLedPlayListCardWriter::Params p;
    p.name = QStringLiteral("图文1");
    p.entries = {{jpeg, 1, 0, 0, 0}};
    p.width = 16;
    p.height = 8;
    CLedCardBuffer buf;
    int asked = 0;
    buf.SetCancelCheck([&] { return ++asked > 1; }); // the first ask, before the entry, passes
    CLedPlayListCardWriter::WriteBody(buf, p, source);
    EXPECT_TRUE(source.stoppedWhileRendering);
    EXPECT_EQ(buf.Status(), CLedCardBuffer::kStatusCancelled);
    EXPECT_FALSE(source.stop); // let go after the call
}
