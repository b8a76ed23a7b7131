/*
 * Gives the rich-text tests their shared tools: a fixed font, fixture bytes, RTF read into a
 * document or rendered to pages, and results in forms that compare with ==. A document is
 * flattened to text by walking its frames from the root, down through tables and cells to blocks
 * and fragments, so two documents can be compared as strings. Pages come back as plain QImage
 * values once the library's array has been released. A failure inside a helper is reported to the
 * running test, but the helper still returns, so callers have to check what they got.
 */
#include "RichTextTestSupport.h"

#include "richtext/RtfReader.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

// The static makes the font load once per process, while the check runs on every call. A missing
// font therefore fails each suite that asks for it, not just the first.
void loadTestFont()
{
    static const int id =
        QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_GE(id, 0) << "fonts-dejavu-core is needed for the rich-text tests";
}

// KORV_TEST_DATA_DIR has to be a string literal macro, because it is joined to "/fixtures/" by the
// compiler.
QString fixturePath(const char* name)
{
    return QStringLiteral(KORV_TEST_DATA_DIR "/fixtures/") + QLatin1String(name);
}

QByteArray readFixture(const char* name)
{
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // A fatal assertion can't be used in a function that returns a value, so the failure is
        // recorded and the caller goes on with an empty array.
        ADD_FAILURE() << "missing fixture " << name;
        return {};
    }
    return file.readAll();
}

namespace {

// Two fixed decimals hide tiny rounding differences from unit conversions: 15 and 15.001 both
// become "15.00".
QString num(qreal v)
{
    return QString::number(v, 'f', 2);
}

// Only the first family counts, and a format without one starts with an empty name. Attributes are
// added only when they are on, so bold 12 point text reads "DejaVu Sans/12.00/b".
QString describeChar(const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    QString s = families.value(0) + QLatin1Char('/') + num(f.fontPointSize());
    if (f.fontWeight() >= QFont::DemiBold)
        s += QLatin1String("/b");
    if (f.fontItalic())
        s += QLatin1String("/i");
    if (f.fontUnderline())
        s += QLatin1String("/u");
    if (f.fontStrikeOut())
        s += QLatin1String("/s");
    // Testing for the property, not the colour, keeps text with no colour of its own apart from
    // text explicitly set to black.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        s += QLatin1String("/fg") + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        s += QLatin1String("/bg") + f.background().color().name();
    // A spacing of zero looks the same as none, so it leaves no mark in the description.
    if (f.fontLetterSpacingType() == QFont::AbsoluteSpacing && f.fontLetterSpacing() != 0)
        s += QLatin1String("/sp") + num(f.fontLetterSpacing());
    if (f.verticalAlignment() != QTextCharFormat::AlignNormal)
        s += QLatin1String("/va") + QString::number(f.verticalAlignment());
    return s;
}

QString describeBlock(const QTextDocument& doc, const QTextBlock& block)
{
    const QTextBlockFormat f = block.blockFormat();
    QString s = QStringLiteral("P a%1 l%2 r%3 i%4 t%5 b%6 h%7:%8")
                    .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                    .arg(num(f.leftMargin()), num(f.rightMargin()), num(f.textIndent()), num(f.topMargin()),
                         num(f.bottomMargin()))
                    .arg(f.lineHeightType())
                    .arg(num(f.lineHeight()));
    // A block's length includes its paragraph separator, so 1 means empty. Such a block has no
    // fragments to describe, and its own character format is the only record of its font.
    if (block.length() <= 1)
        s += QLatin1String(" {") + describeChar(block.charFormat()) + QLatin1Char('}');
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat cf = fragment.charFormat();
        if (cf.isImageFormat()) {
            const QTextImageFormat imf = cf.toImageFormat();
            // Converting to one pixel format makes equal pictures hash equally however they were
            // stored. With four bytes a pixel the rows have no padding, so no stray bytes enter
            // the hash.
            const QImage image =
                qvariant_cast<QImage>(doc.resource(QTextDocument::ImageResource, QUrl(imf.name())))
                    .convertToFormat(QImage::Format_ARGB32);
            QByteArray bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
            s += QStringLiteral(" [img %1x%2 %3x%4 %5]")
                     .arg(num(imf.width()), num(imf.height()))
                     .arg(image.width())
                     .arg(image.height())
                     .arg(QString::number(qHash(bits), 16));
        } else {
            s += QLatin1String(" [") + fragment.text() + QLatin1Char('|') + describeChar(cf) +
                 QLatin1Char(']');
        }
    }
    return s;
}

// Appends one line per table, cell and block in document order. A frame that is not a table is
// walked recursively and adds no line of its own.
void describeFrame(const QTextDocument& doc, QTextFrame* frame, QStringList& out)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            QString t = QStringLiteral("T %1x%2 left%3 w")
                            .arg(table->rows())
                            .arg(table->columns())
                            .arg(num(table->format().leftMargin()));
            for (const QTextLength& l : table->format().columnWidthConstraints())
                t += QLatin1Char(' ') + QString::number(l.type()) + QLatin1Char(':') + num(l.rawValue());
            out << t;
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // cellAt returns the same merged cell for every grid position it covers. A
                    // cell at 0,1 spanning two columns comes back for 0,2 as well, where its
                    // column is still 1, so it is described only at its top left corner.
                    if (cell.row() != r || cell.column() != c)
                        continue;
                    const QTextTableCellFormat f = cell.format().toTableCellFormat();
                    // The order is row, column and spans (1 to 4), paddings (5 to 8), border
                    // widths (9 to 12), border colours (13 to 16), each group of four going left,
                    // top, right, bottom.
                    out << QStringLiteral(
                               "C %1,%2 span %3x%4 pad %5 %6 %7 %8 border %9 %10 %11 %12 %13 %14 %15 %16")
                               .arg(r)
                               .arg(c)
                               .arg(cell.rowSpan())
                               .arg(cell.columnSpan())
                               .arg(num(f.leftPadding()), num(f.topPadding()), num(f.rightPadding()),
                                    num(f.bottomPadding()), num(f.leftBorder()), num(f.topBorder()),
                                    num(f.rightBorder()), num(f.bottomBorder()))
                               .arg(f.leftBorderBrush().color().name(), f.topBorderBrush().color().name(),
                                    f.rightBorderBrush().color().name(),
                                    f.bottomBorderBrush().color().name());
                    for (QTextFrame::iterator ci = cell.begin(); !ci.atEnd(); ++ci) {
                        // Frames nested in a cell, such as an inner table, are left out of the
                        // description, so a difference there goes unnoticed.
                        if (!ci.currentFrame())
                            out << QLatin1String("  ") + describeBlock(doc, ci.currentBlock());
                    }
                }
            }
        } else if (QTextFrame* child = it.currentFrame()) {
            describeFrame(doc, child, out);
        } else {
            // The look ahead uses a copy, so the loop's own iterator still stops at the table
            // next.
            QTextFrame::iterator next = it;
            ++next;
            // The empty block in front of a table is the document's own, not content.
            if (it.currentBlock().length() <= 1 && !next.atEnd() &&
                qobject_cast<QTextTable*>(next.currentFrame()))
                continue;
            out << describeBlock(doc, it.currentBlock());
        }
    }
}

} // namespace

QString describeDocument(const QTextDocument& doc)
{
    QStringList out;
    out << QLatin1String("D ") + doc.defaultFont().family();
    describeFrame(doc, doc.rootFrame(), out);
    return out.join(QLatin1Char('\n'));
}

// The failure is not fatal here; callers wrap the call in ASSERT_TRUE to stop before using a
// document that was not read.
bool readRtf(const QByteArray& rtf, QTextDocument* doc)
{
    RtfReader reader;
    const bool ok = reader.read(rtf, doc);
    EXPECT_TRUE(ok) << qPrintable(reader.errorString());
    return ok;
}

// Each image is copied before its handle is deleted, and the array itself goes back through
// RTF_FreePtr last. The caller must not touch pages afterwards.
std::vector<QImage> takePages(RTF_HBITMAP* pages, int count)
{
    std::vector<QImage> images;
    for (int i = 0; i < count; ++i) {
        images.push_back(*pages[i]);
        delete pages[i];
    }
    RTF_FreePtr(pages);
    return images;
}

std::vector<QImage> renderRtf(const QByteArray& rtf, int width, int height, int valign, uint32_t colorRef,
                              const tagRtfRect* margins, int* result)
{
    QBuffer buffer;
    buffer.setData(rtf);
    buffer.open(QIODevice::ReadOnly);
    tagRtfSource source{RTF_SRC_STREAM, &buffer, valign, colorRef};
    const tagRtfSize size{width, height};
    RTF_HBITMAP* pages = nullptr;
    // Starting at -1 makes the later comparison with the result fail if a successful call never
    // sets the count.
    int32_t count = -1;
    const int32_t r = RtfToBitmaps(&source, &size, margins, &pages, &count, 0);
    if (result)
        *result = r;
    // A negative answer is an error code. It has already been stored in result, so a test can tell
    // an error from an empty list of pages.
    if (r < 0)
        return {};
    EXPECT_EQ(r, count);
    return takePages(pages, count);
}

// The mask drops alpha, so 0xFFFF0000 and 0x00FF0000 count as the same red. Rows come out in
// ascending order, each at most once.
std::vector<int> rowsWithColour(const QImage& image, QRgb colour)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}
