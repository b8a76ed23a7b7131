/*
 * Checks how metafile pictures are recognised, decoded in a separate process and drawn. Small
 * hand-made metafiles go through WmfToSvg and RenderWmf, or reach the decoder inside RTF text; a
 * failure shows as an empty result plus a reason in the error string. Other tests end the decoder
 * by memory limit, deadline, stop request, signal or the death of its caller, and check that it is
 * gone. SvgFromReply is fed made-up replies directly, to test the checks that stand between the
 * decoder process and the renderer.
 */
#include "common/DecoderChildren.h"
#include "common/WmfBytes.h"
#include "richtext/MetafileDecoder.h"
#include "richtext/MetafileWire.h"
#include "richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <future>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Left half red, right half blue, sampled away from the edge between them.
void ExpectTwoColours(const QImage& image)
{
    // A failed ASSERT in a helper returns from the helper only, so the calling test goes on. It is
    // enough here to keep the pixel reads off a null image.
    ASSERT_FALSE(image.isNull());
    const int w = image.width(), h = image.height();
    // For a 40 x 20 image the samples are at (10, 10) and (30, 10); for 8 x 4 they are at (2, 2)
    // and (6, 2). The mask drops the alpha byte, which is checked separately below.
    EXPECT_EQ(image.pixel(w / 4, h / 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(3 * w / 4, h / 2) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(qAlpha(image.pixel(w / 4, h / 2)), 255);
}

// A bitmap the player needs seconds to turn into a picture (4000 x 4000 pixels from a few bytes).
QByteArray SlowWmf()
{
    // The explicit length is needed because the first byte is zero; without it the array would end
    // there and be empty.
    return RleBitmapWmf(4000, 4000, QByteArray("\0\1", 2));
}

// The peak resident memory of this process and of its largest reaped child, in megabytes.
long PeakMegabytes(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    // Linux reports ru_maxrss in kilobytes. It is a high-water mark that never falls, so memory
    // used by earlier tests in the same process counts too.
    return usage.ru_maxrss / 1024;
}

} // namespace

TEST(Metafile, HeadersAreToldByTheirBytes)
{
    EXPECT_TRUE(MetafileDecoder::IsWmf(TwoColourWmf(true)));
    EXPECT_TRUE(MetafileDecoder::IsWmf(TwoColourWmf(false)));
    EXPECT_FALSE(MetafileDecoder::IsWmf(QByteArray(64, 'w')));
    EXPECT_FALSE(MetafileDecoder::IsWmf(TwoColourWmf(false).left(10)));
    // The least that passes as an EMF: a first record of type 1, whose low byte comes first, and
    // the signature at offset 40. The replace swaps four bytes for four, so the length stays 88.
    QByteArray emf(88, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    EXPECT_TRUE(MetafileDecoder::IsEmf(emf));
    EXPECT_FALSE(MetafileDecoder::IsEmf(TwoColourWmf(true)));
}

TEST(Metafile, AWmfDrawsAtItsNaturalSizeAndAtAnyOther)
{
    for (bool placeable : {true, false}) {
        QSizeF natural;
        QString error;
        const QByteArray svg = MetafileDecoder::WmfToSvg(TwoColourWmf(placeable), &natural, &error);
        // Only the placeable form is held to a natural size of 40 x 20; the other is judged by its
        // drawing alone.
        ASSERT_FALSE(svg.isEmpty()) << error.toStdString();
        if (placeable)
            EXPECT_EQ(natural, QSizeF(40, 20));
        // An empty size asks for the natural size.
        const QImage own = MetafileDecoder::RenderWmf(TwoColourWmf(placeable), QSize(), &error);
        ExpectTwoColours(own);
        // The last size is not 2:1 like the drawing. Fitted with its proportions kept, it would be
        // 14 x 7 and miss the samples at x = 50 and x = 150, so passing means it is stretched over
        // the whole image.
        for (const QSize size : {QSize(8, 4), QSize(64, 32), QSize(200, 7)}) {
            const QImage image = MetafileDecoder::RenderWmf(TwoColourWmf(placeable), size, &error);
            ASSERT_EQ(image.size(), size);
            ExpectTwoColours(image);
        }
    }
}

TEST(Metafile, DamagedOrOversizedMetafilesAreRefusedWithAReason)
{
    const QByteArray good = TwoColourWmf(true);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QSize size;
        MetafileDecoder::Limits limits;
        MetafileDecoder::CancelCheck cancel;
    };
    // Each limit set tightens one field and keeps the defaults for the others, so the refusal has
    // one possible cause.
    MetafileDecoder::Limits small;
    small.maxBytes = 50;
    MetafileDecoder::Limits tinySvg;
    tinySvg.maxSvgBytes = 40;
    MetafileDecoder::Limits fewPixels;
    fewPixels.maxPixels = 100;
    // "header only" keeps the 22 bytes of the placeable header and the 18 of the standard one, and
    // so has no records at all. The pixel case asks for 100 x 100 = 10,000 pixels against a limit
    // of 100.
    const Case cases[] = {
        {"not a metafile", QByteArray(64, 'w'), QSize(8, 4), {}, {}},
        {"header only", good.left(22 + 18), QSize(8, 4), {}, {}},
        {"cut in a record", good.left(good.size() - 20), QSize(8, 4), {}, {}},
        {"more bytes than allowed", good, QSize(8, 4), small, {}},
        {"drawing larger than allowed", good, QSize(8, 4), tinySvg, {}},
        {"more pixels than allowed", good, QSize(100, 100), fewPixels, {}},
        {"stopped", good, QSize(8, 4), {}, [] { return true; }},
    };
    for (const Case& c : cases) {
        QString error;
        const QImage image = MetafileDecoder::RenderWmf(c.bytes, c.size, &error, c.cancel, c.limits);
        EXPECT_TRUE(image.isNull()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // An empty CancelCheck converts to false, so just the "stopped" case gets this further
        // check on its reason.
        if (c.cancel)
            EXPECT_TRUE(error.contains("stopped")) << error.toStdString(); // seen while it played
    }
}

TEST(Metafile, AnRtfMetafileShowsItsDrawingAtItsGoalSize)
{
    const QByteArray wmf = TwoColourWmf(false);
    // The goal size is in twips, 15 to a pixel at 96 dots per inch: 600 / 15 = 40 and 300 / 15 =
    // 20, the size expected below.
    QByteArray rtf = "{\\rtf1\\ansi A{\\pict\\wmetafile8\\picw1058\\pich529\\picwgoal600\\pichgoal300 ";
    rtf += wmf.toHex();
    rtf += "}B}";
    QTextDocument doc;
    RtfReader reader;
    ASSERT_TRUE(reader.read(rtf, &doc)) << int(reader.error());
    QTextCursor cursor(doc.begin());
    // Two steps pass the "A" and the picture. The cursor's format is then that of the character
    // before it, the picture.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    ASSERT_TRUE(format.isValid());
    EXPECT_EQ(format.width(), 40.0);
    EXPECT_EQ(format.height(), 20.0);
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    // The stored image already has the goal size, so showing it needs no further scaling.
    ASSERT_EQ(image.size(), QSize(40, 20));
    ExpectTwoColours(image);
}

TEST(Metafile, ABitmapInAMetafileIsDrawn)
{
    // Two rows of four: red below, blue above, as run-length lines.
    const QByteArray runs("\x04\x00\x00\x00\x04\x01\x00\x01", 8);
    QString error;
    const QImage image = MetafileDecoder::RenderWmf(RleBitmapWmf(4, 2, runs), QSize(), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(40, 20));
    // The 4 x 2 bitmap fills 40 x 20 pixels, ten for each of its own, so (2, 2) lies inside its
    // top left one. Opaque alpha shows that something was painted there; the colour is not
    // checked.
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 255);
}

TEST(Metafile, HostileMetafilesEndAtTheDecodersMemoryLimitAndTheCallerGoesOn)
{
    // Guards the premise of the test: a file of 58 bytes makes a claim that is millions of times
    // its size.
    ASSERT_EQ(HugeLargestRecordWmf().size(), 58);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The bitmap has 900 million pixels, about 900 MB even at one byte each, and 230 million
    // 16-bit words are about 460 MB. Both lie above the 300 MB bound checked at the end.
    const Case cases[] = {
        {"run-length bitmap declaring 30000 x 30000", RleBitmapWmf(30000, 30000, QByteArray("\0\1", 2))},
        {"header claiming a largest record of 230 million words", HugeLargestRecordWmf()},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_TRUE(MetafileDecoder::RenderWmf(c.bytes, QSize(40, 20), &error).isNull()) << c.name;
        // Ended by the memory limit, not by waiting for the deadline.
        EXPECT_TRUE(error.contains(QStringLiteral("more memory"))) << c.name << ": " << error.toStdString();
        // Drawn after each failure to show that the failure leaves nothing behind that would spoil
        // the next decode.
        ExpectTwoColours(MetafileDecoder::RenderWmf(TwoColourWmf(true), QSize(), &error));
    }
    EXPECT_TRUE(DecoderChildren().empty());
    // Neither this process nor a decoder it has reaped may have held the claimed memory, even
    // briefly, because the peak would keep a record of it.
    EXPECT_LT(PeakMegabytes(RUSAGE_SELF), 300);
    EXPECT_LT(PeakMegabytes(RUSAGE_CHILDREN), 300);
}

TEST(Metafile, ASlowMetafileEndsAtTheDeadlineOrAtAStop)
{
    MetafileDecoder::Limits shortDeadline;
    shortDeadline.timeoutMs = 200;
    QElapsedTimer started;
    // Reads the timer through a reference, so the timer has to be started before each render; the
    // loop below does that.
    const MetafileDecoder::CancelCheck stopSoon = [&] { return started.elapsed() > 200; };
    struct Case
    {
        const char* name;
        MetafileDecoder::Limits limits;
        MetafileDecoder::CancelCheck cancel;
        const char* reason;
    };
    // The first case has no stop check and the second keeps the default limits, so the reason text
    // shows which of the two mechanisms ended the decode.
    const Case cases[] = {
        {"deadline", shortDeadline, {}, "within 200 ms"},
        {"stop", {}, stopSoon, "stopped"},
    };
    for (const Case& c : cases) {
        QString error;
        started.start();
        EXPECT_TRUE(
            MetafileDecoder::RenderWmf(SlowWmf(), QSize(40, 20), &error, c.cancel, c.limits).isNull());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(DecoderChildren().empty()) << c.name; // killed and reaped
    }
}

TEST(Metafile, ADecoderKilledMidDecodeIsAClearErrorAndTheNextMetafileDraws)
{
    const QByteArray slow = SlowWmf();
    QString error;
    // RenderWmf blocks until the decoder ends, so it runs on another thread while this one finds
    // and kills the process. The future is declared after the bytes and the error string and its
    // destructor waits, so both outlive the decode even if the assertion below returns early.
    auto decoding = std::async(std::launch::async,
                               [&] { return MetafileDecoder::RenderWmf(slow, QSize(40, 20), &error); });
    const pid_t decoder = RunningDecoder();
    // This has to stop the test: kill with 0 or -1 would signal this process's whole group, or
    // everything it is permitted to signal.
    ASSERT_GT(decoder, 0);
    ::kill(decoder, SIGSEGV); // as a fault in the player would end it
    // get() also makes the error string ready to read, since the other thread writes it until
    // then.
    EXPECT_TRUE(decoding.get().isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("signal %1").arg(SIGSEGV))) << error.toStdString();
    EXPECT_TRUE(DecoderChildren().empty());
    ExpectTwoColours(MetafileDecoder::RenderWmf(TwoColourWmf(true), QSize(), &error));
}

// What comes back from the decoder process is checked before Qt's renderer sees it.
TEST(Metafile, TheDecodersAnswerIsCheckedBeforeItIsDrawn)
{
    // Puts a reply together as the decoder would send it, the head followed directly by the
    // drawing, so no process has to be started for these cases.
    const auto reply = [](MetafileWire::Status status, quint32 w, quint32 h, const QByteArray& svg) {
        const std::string head = MetafileWire::ReplyHead(status, 0, w, h);
        return QByteArray(head.data(), qsizetype(head.size())) + svg;
    };
    // Makes just the start of a PNG: signature, header length and type, then both sizes with the
    // high byte first. 30000 is 0x7530 and becomes 00 00 75 30. The five zero bytes complete the
    // 13 that the header declares (4 + 4 + 5); no pixel data follows, so a verdict on the size can
    // rest on the header alone.
    const auto pngHeader = [](quint32 w, quint32 h) {
        QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (quint32 v : {w, h})
            for (int shift : {24, 16, 8, 0})
                png.append(char((v >> shift) & 0xFF));
        return png + QByteArray(5, '\0');
    };
    const auto svgWith = [](const QByteArray& body) {
        return "<svg width=\"40\" height=\"20\">" + body + "</svg>";
    };
    const QByteArray small = "<image width=\"4\" height=\"2\" xlink:href=\"data:image/png;base64," +
                             pngHeader(4, 2).toBase64() + "\"/>";
    struct Case
    {
        const char* name;
        QByteArray reply;
        const char* reason; // empty: accepted
    };
    // The first entry is the accepted form. The link cases show that an inline PNG is taken on an
    // image element, while the same data on another element, or a file link on an image, is
    // refused.
    const Case cases[] = {
        {"inline PNG", reply(MetafileWire::Status::Ok, 40, 20, svgWith(small)), ""},
        {"not a reply", QByteArray("WMFR"), "malformed"},
        {"no size", reply(MetafileWire::Status::Ok, 0, 20, svgWith({})), "malformed"},
        {"larger than the largest side", reply(MetafileWire::Status::Ok, 9000, 20, svgWith({})), "malformed"},
        {"drawing with a refusal", reply(MetafileWire::Status::Damaged, 0, 0, "<svg/>"), "malformed"},
        {"refusal", reply(MetafileWire::Status::Damaged, 0, 0, {}), "damaged"},
        {"not XML", reply(MetafileWire::Status::Ok, 40, 20, "<svg><g></svg>"), "could not be read"},
        {"entities",
         reply(MetafileWire::Status::Ok, 40, 20, "<!DOCTYPE svg [<!ENTITY a \"aaaa\">]><svg>&a;</svg>"),
         "entities"},
        {"linked file",
         reply(MetafileWire::Status::Ok, 40, 20, svgWith("<image xlink:href=\"file:///etc/hostname\"/>")),
         "link"},
        {"link on another element",
         reply(MetafileWire::Status::Ok, 40, 20,
               svgWith("<use href=\"data:image/png;base64," + pngHeader(4, 2).toBase64() + "\"/>")),
         "link"},
        {"huge inline PNG",
         reply(MetafileWire::Status::Ok, 40, 20,
               svgWith("<image xlink:href=\"data:image/png;base64," + pngHeader(30000, 30000).toBase64() +
                       "\"/>")),
         "30000 x 30000"},
    };
    for (const Case& c : cases) {
        QSizeF natural;
        QString error;
        const QByteArray svg = MetafileDecoder::SvgFromReply(c.reply, &natural, &error);
        // Tests the first character: an empty reason marks the accepted case.
        if (!*c.reason) {
            EXPECT_FALSE(svg.isEmpty()) << c.name << ": " << error.toStdString();
            EXPECT_EQ(natural, QSizeF(40, 20)) << c.name;
        } else {
            EXPECT_TRUE(svg.isEmpty()) << c.name;
            EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
        }
    }
}

// Run by the next test in a process of its own: a slow metafile decodes until that process is
// killed. Skipped otherwise.
TEST(MetafileCaller, DecodesUntilKilled)
{
    // Without the variable an ordinary run of all tests would sit here decoding, with no parent to
    // kill it.
    if (qEnvironmentVariableIsEmpty("KORV_DECODING_CALLER"))
        GTEST_SKIP() << "run by Metafile.ADecoderEndsWithItsCaller";
    auto decoding =
        std::async(std::launch::async, [] { return MetafileDecoder::RenderWmf(SlowWmf(), QSize(40, 20)); });
    // Stopped mid-decode (once it holds the bitmap), the decoder cannot end by finishing its
    // work: only the kill that comes with its caller's end can end it.
    const pid_t decoder = RunningDecoder();
    // Reads the decoder's resident memory from the VmRSS line. For "VmRSS: 25000 kB" it skips the
    // six characters of the label, trims the rest of the line and takes the first word, 25000. A
    // process that is gone or has no such line counts as 0, so the loop below simply goes on.
    const auto residentKb = [decoder] {
        QFile status(QStringLiteral("/proc/%1/status").arg(decoder));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("VmRSS:");
        return at < 0 ? 0 : text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed().split(' ')[0].toInt();
    };
    // Waits at most 1000 x 5 ms, about five seconds, for 24 MB (24576 kB) to be resident.
    for (int i = 0; i < 1000 && residentKb() < 24 * 1024; ++i)
        QThread::msleep(5);
    ::kill(decoder, SIGSTOP);
    std::printf("decoder %d\n", int(decoder));
    // Standard output is a pipe here and so is buffered in full. Without the flush the parent
    // would not see the number while this process waits.
    std::fflush(stdout);
    // Keeps this process alive, with its decoder stopped, until the parent kills it.
    decoding.wait();
}

TEST(Metafile, ADecoderEndsWithItsCaller)
{
    QProcess caller;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KORV_DECODING_CALLER"), QStringLiteral("1"));
    caller.setProcessEnvironment(environment);
    // Starts this same test program again, filtered to the one test that the environment variable
    // enables.
    caller.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=MetafileCaller.DecodesUntilKilled")});
    QByteArray said;
    // True once the line is complete. A read may end in the middle of the number, and "decoder 12"
    // out of "decoder 1234" would name the wrong process.
    const auto told = [&] {
        const qsizetype at = said.indexOf("decoder ");
        return at >= 0 && said.indexOf('\n', at) > at;
    };
    // Ends when the line is there, when nothing arrives for ten seconds or when the process exits;
    // the assertions below sort out the failures.
    while (!told() && caller.waitForReadyRead(10000))
        said += caller.readAllStandardOutput();
    const qsizetype at = said.indexOf("decoder ");
    ASSERT_GE(at, 0) << said.toStdString();
    const pid_t decoder = pid_t(said.mid(at + 8).trimmed().toInt());
    // Protects the SIGKILL at the end, which must not be sent to process number 0.
    ASSERT_GT(decoder, 0);
    // On Unix this sends SIGKILL, so the caller cannot run any cleanup of its own and the
    // decoder's end cannot come from there.
    caller.kill(); // as when the program crashes or is killed
    caller.waitForFinished();
    // The decoder is killed with its caller: gone, or a zombie left to whoever adopted it.
    const auto alive = [decoder] {
        // The state letter follows the program name, which stands in parentheses and may itself
        // contain some, so the search is for the last ")". In "123 (name) S" the state is two
        // characters after it. Z is a zombie and X is dead, and both count as ended.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(decoder));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.size() > close + 2 && line[close + 2] != 'Z' && line[close + 2] != 'X';
    };
    // The decoder's end may come slightly after its caller's, so this polls for up to 500 x 10 ms,
    // about five seconds.
    for (int i = 0; i < 500 && alive(); ++i)
        QThread::msleep(10);
    EXPECT_FALSE(alive());
    // If the check failed, the decoder is still there in its stopped state and would stay after
    // the test run. SIGKILL also ends a stopped process.
    if (alive())
        ::kill(decoder, SIGKILL);
}
