// EMF pictures of an RTF: converted all in one run of the office suite (a stand-in here),
// no more of them than the reader's cap, each counted toward the picture limits at the size
// it declares whether it converts or not.
#include "richtext/RtfReader.h"
#include "richtext/WordDocConverter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A stand-in for the office suite: notes each run with its count of arguments, then copies
// the picture STANDIN_PNG for every metafile it is given, fails, or hangs.
const char kStandIn[] = R"(#!/bin/sh
echo "run $#" >> "$STANDIN_LOG"
case "$STANDIN_MODE" in
fail) exit 3 ;;
hang) sleep 30 & wait; exit 0 ;;
esac
outdir=""; prev=""
for a in "$@"; do
  [ "$prev" = "--outdir" ] && outdir="$a"
  prev="$a"
done
for a in "$@"; do
  case "$a" in *.emf) name=$(basename "$a" .emf); cp "$STANDIN_PNG" "$outdir/$name.png" ;; esac
done
)";

void Put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian<quint32>(v, c);
    b.append(c, 4);
}

// A 132-byte EMF: the header record with a frame of `frameW` x `frameH` hundredths of a
// millimetre, two mode records and the end record.
QByteArray SmallEmf(int frameW, int frameH)
{
    QByteArray b;
    Put32(b, 1);  // EMR_HEADER
    Put32(b, 88); // its size
    for (int v : {0, 0, 75, 37})
        Put32(b, quint32(v)); // bounds, pixels
    for (int v : {0, 0, frameW, frameH})
        Put32(b, quint32(v)); // frame, hundredths of a millimetre
    Put32(b, 0x464D4520);     // " EMF"
    Put32(b, 0x10000);        // version
    Put32(b, 132);            // bytes
    Put32(b, 4);              // records
    Put32(b, 1);              // handles (16 bits) and reserved
    for (int v : {0, 0, 0, 1024, 768, 320, 240})
        Put32(b, quint32(v));         // description, palette, device size, millimetres
    for (quint32 type : {17u, 18u}) { // SETMAPMODE, SETBKMODE
        Put32(b, type);
        Put32(b, 12);
        Put32(b, 1);
    }
    Put32(b, 14); // EOF
    Put32(b, 20);
    Put32(b, 0);
    Put32(b, 16);
    Put32(b, 20);
    return b;
}

// An RTF of `count` copies of the EMF; `declare` gives each its frame as \picw and \pich.
QByteArray EmfRtf(int count, const QByteArray& emf, bool declare = true)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < count; ++i)
        rtf +=
            "{\\pict\\emfblip" + QByteArray(declare ? "\\picw2000\\pich1000" : "") + " " + emf.toHex() + "}";
    return rtf + "}";
}

struct Box
{
    QSizeF shown;
    QImage picture;
};

std::vector<Box> Boxes(const QTextDocument& doc)
{
    std::vector<Box> boxes;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (!cf.isImageFormat())
                continue;
            const QTextImageFormat f = cf.toImageFormat();
            boxes.push_back({QSizeF(f.width(), f.height()),
                             doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>()});
        }
    }
    return boxes;
}

class EmfPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString standIn = m_dir.filePath("fake-office");
        QFile script(standIn);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kStandIn);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QImage png(8, 4, QImage::Format_RGB32);
        png.fill(Qt::green);
        ASSERT_TRUE(png.save(m_dir.filePath("converted.png")));
        m_log = m_dir.filePath("runs.log");
        qputenv("STANDIN_LOG", m_log.toUtf8());
        qputenv("STANDIN_PNG", m_dir.filePath("converted.png").toUtf8());
        qputenv("STANDIN_MODE", "convert");
        WordDocConverter::setProgram(standIn);
        WordDocConverter::setTimeoutMs(20000);
    }

    void TearDown() override
    {
        WordDocConverter::setProgram(QString());
        WordDocConverter::setTimeoutMs(0);
        for (const char* name : {"STANDIN_LOG", "STANDIN_PNG", "STANDIN_MODE"})
            qunsetenv(name);
    }

    // The converter's runs, each with its count of arguments.
    QStringList Runs() const
    {
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_log;
};

// The converter's own arguments before the files.
constexpr int kConverterArguments = 10;

TEST_F(EmfPictures, ADocumentsPicturesConvertInOneRunUpToTheCap)
{
    // 40 copies of a 132-byte EMF in a 12 KB RTF.
    const QByteArray emf = SmallEmf(2000, 1000);
    ASSERT_EQ(emf.size(), 132);
    const QByteArray rtf = EmfRtf(40, emf);
    EXPECT_LT(rtf.size(), 12 * 1024);
    RtfReader reader;
    QTextDocument doc;
    ASSERT_TRUE(reader.read(rtf, &doc)) << reader.errorString().toStdString();
    const int cap = reader.limits().maxConvertedPictures;
    EXPECT_EQ(Runs(), QStringList{QStringLiteral("run %1").arg(kConverterArguments + cap)});
    const std::vector<Box> boxes = Boxes(doc);
    ASSERT_EQ(boxes.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        // Every box has the declared size (20 x 10 mm at 96 per inch); the first `cap` show
        // the converted picture, the others stay empty.
        EXPECT_NEAR(boxes[size_t(i)].shown.width(), 75.6, 0.1) << i;
        EXPECT_NEAR(boxes[size_t(i)].shown.height(), 37.8, 0.1) << i;
        EXPECT_EQ(boxes[size_t(i)].picture.size(), i < cap ? QSize(8, 4) : QSize(1, 1)) << i;
    }

    // Without \picw and \pich, the frame of the metafile's header.
    QFile::remove(m_log);
    ASSERT_TRUE(reader.read(EmfRtf(1, SmallEmf(4000, 500), false), &doc));
    ASSERT_EQ(Boxes(doc).size(), 1u);
    EXPECT_NEAR(Boxes(doc)[0].shown.width(), 151.2, 0.1);
    EXPECT_NEAR(Boxes(doc)[0].shown.height(), 18.9, 0.1);
}

TEST_F(EmfPictures, FailedOrRefusedConversionsCountAtTheDeclaredSize)
{
    // A converter that fails leaves empty boxes of the declared size, after one run.
    qputenv("STANDIN_MODE", "fail");
    RtfReader reader;
    QTextDocument doc;
    ASSERT_TRUE(reader.read(EmfRtf(3, SmallEmf(2000, 1000)), &doc));
    EXPECT_EQ(Runs().size(), 1);
    for (const Box& box : Boxes(doc)) {
        EXPECT_NEAR(box.shown.width(), 75.6, 0.1);
        EXPECT_EQ(box.picture.size(), QSize(1, 1));
    }

    // 40 pictures of 76 x 38 pixels pass a total of 100,000 pixels: refused before the
    // converter starts (once, they counted one pixel each).
    QFile::remove(m_log);
    RtfReader::Limits total;
    total.maxTotalPicturePixels = 100000;
    RtfReader small(total);
    EXPECT_FALSE(small.read(EmfRtf(40, SmallEmf(2000, 1000)), &doc));
    EXPECT_EQ(small.error(), RtfReader::Error::PictureTooLarge);
    EXPECT_TRUE(Runs().isEmpty());

    // One picture that declares more than a picture may be.
    RtfReader::Limits one;
    one.maxPicturePixels = 1000;
    RtfReader strict(one);
    EXPECT_FALSE(strict.read(EmfRtf(1, SmallEmf(2000, 1000)), &doc));
    EXPECT_EQ(strict.error(), RtfReader::Error::PictureTooLarge);
    EXPECT_TRUE(Runs().isEmpty());
}

TEST_F(EmfPictures, AConverterThatHangsCostsOneTimeOutForTheWholeDocument)
{
    qputenv("STANDIN_MODE", "hang");
    WordDocConverter::setTimeoutMs(1500);
    RtfReader reader;
    QTextDocument doc;
    ASSERT_TRUE(reader.read(EmfRtf(40, SmallEmf(2000, 1000)), &doc));
    EXPECT_EQ(Runs().size(), 1);
    const std::vector<Box> boxes = Boxes(doc);
    ASSERT_EQ(boxes.size(), 40u);
    for (const Box& box : boxes)
        EXPECT_EQ(box.picture.size(), QSize(1, 1));
}

} // namespace
