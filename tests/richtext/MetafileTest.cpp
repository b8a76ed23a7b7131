#include "common/WmfBytes.h"
#include "richtext/MetafileDecoder.h"
#include "richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Left half red, right half blue, sampled away from the edge between them.
void ExpectTwoColours(const QImage& image)
{
    ASSERT_FALSE(image.isNull());
    const int w = image.width(), h = image.height();
    EXPECT_EQ(image.pixel(w / 4, h / 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(3 * w / 4, h / 2) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(qAlpha(image.pixel(w / 4, h / 2)), 255);
}

} // namespace

TEST(Metafile, HeadersAreToldByTheirBytes)
{
    EXPECT_TRUE(MetafileDecoder::IsWmf(TwoColourWmf(true)));
    EXPECT_TRUE(MetafileDecoder::IsWmf(TwoColourWmf(false)));
    EXPECT_FALSE(MetafileDecoder::IsWmf(QByteArray(64, 'w')));
    EXPECT_FALSE(MetafileDecoder::IsWmf(TwoColourWmf(false).left(10)));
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
        ASSERT_FALSE(svg.isEmpty()) << error.toStdString();
        if (placeable)
            EXPECT_EQ(natural, QSizeF(40, 20));
        const QImage own = MetafileDecoder::RenderWmf(TwoColourWmf(placeable), QSize(), &error);
        ExpectTwoColours(own);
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
    MetafileDecoder::Limits small;
    small.maxBytes = 50;
    MetafileDecoder::Limits tinySvg;
    tinySvg.maxSvgBytes = 40;
    MetafileDecoder::Limits fewPixels;
    fewPixels.maxPixels = 100;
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
        if (c.cancel)
            EXPECT_TRUE(error.contains("stopped")) << error.toStdString(); // seen while it played
    }
}

TEST(Metafile, AnRtfMetafileShowsItsDrawingAtItsGoalSize)
{
    const QByteArray wmf = TwoColourWmf(false);
    QByteArray rtf = "{\\rtf1\\ansi A{\\pict\\wmetafile8\\picw1058\\pich529\\picwgoal600\\pichgoal300 ";
    rtf += wmf.toHex();
    rtf += "}B}";
    QTextDocument doc;
    RtfReader reader;
    ASSERT_TRUE(reader.read(rtf, &doc)) << int(reader.error());
    QTextCursor cursor(doc.begin());
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    ASSERT_TRUE(format.isValid());
    EXPECT_EQ(format.width(), 40.0);
    EXPECT_EQ(format.height(), 20.0);
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    ASSERT_EQ(image.size(), QSize(40, 20));
    ExpectTwoColours(image);
}
