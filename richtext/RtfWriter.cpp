/*
 * Turns a text document into RTF. write() walks the root frame first, and writeFrame() passes each
 * block to writeBlock() and each table to writeTable(), whose cells come back to writeBlock(). On
 * the way charProps() and the border code enter fonts and colours in m_fonts and m_colors and use
 * their numbers at once. The header with both tables can therefore be made only after the body,
 * and is put in front of it at the end. m_doc is set only while write() runs, and the helpers
 * depend on it.
 */
#include "RtfWriter.h"

#include "RtfTableSpacer.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace {

constexpr qreal kTwipsPerPixel = 15.0;
// For a column whose width is variable, missing or not above zero.
constexpr qreal kDefaultColumnPx = 100.0;

int twips(qreal px)
{
    return qRound(px * kTwipsPerPixel);
}

QByteArray number(qint64 v)
{
    return QByteArray::number(v);
}

// The point size a character format gives, or the document default's.
qreal pointSizeOf(const QTextCharFormat& f, const QFont& fallback)
{
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return f.fontPointSize();
    if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        return f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    if (fallback.pointSizeF() > 0)
        return fallback.pointSizeF();
    if (fallback.pixelSize() > 0)
        return fallback.pixelSize() * 0.75;
    return 12;
}

// The first name of the family list wins, then the single family property, then the document's
// font.
QString familyOf(const QTextCharFormat& f, const QFont& fallback)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    if (f.hasProperty(QTextFormat::FontFamily) && !f.stringProperty(QTextFormat::FontFamily).isEmpty())
        return f.stringProperty(QTextFormat::FontFamily);
    return fallback.family();
}

// A brush can be set and still paint nothing; such a one must not add a colour.
bool hasBrush(const QTextFormat& f, int property)
{
    return f.hasProperty(property) && f.brushProperty(property).style() != Qt::NoBrush;
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument* doc)
{
    m_doc = doc;
    m_out.clear();
    m_fonts.clear();
    m_colors.clear();
    // The default font goes in first, so it gets number 0, which \deff0 in the header names.
    // Without a document the result is an RTF text with no body.
    m_fonts.append(doc ? doc->defaultFont().family() : QString());
    if (doc)
        writeFrame(doc->rootFrame());

    // Sets the body aside so that m_out can take the header, whose tables are complete only now.
    QByteArray body;
    body.swap(m_out);
    m_out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + number(i) + "\\fnil\\fcharset0 ";
        QString name = m_fonts[i];
        for (QChar ch : name) {
            const char16_t u = ch.unicode();
            // A semicolon ends a font entry and the other three are RTF syntax, so they are
            // written in hex, the semicolon as \'3b. Control characters are dropped.
            if (u == ';' || u == '\\' || u == '{' || u == '}')
                m_out += "\\'" + QByteArray::number(u, 16);
            else if (u >= 0x20 && u < 0x7F)
                m_out += char(u);
            else if (u >= 0x80)
                m_out += "\\u" + number(qint16(u)) + "?";
        }
        m_out += ";}";
    }
    // The lone semicolon is entry 0, the automatic colour, so the first collected colour is number
    // 1, as colorIndex() returns it.
    m_out += "}\r\n{\\colortbl ;";
    for (const QColor& c : m_colors)
        m_out +=
            "\\red" + number(c.red()) + "\\green" + number(c.green()) + "\\blue" + number(c.blue()) + ";";
    m_out += "}\r\n\\viewkind4\\uc1\r\n";
    m_out += body;
    m_out += "}\r\n";
    m_doc = nullptr;
    QByteArray result;
    result.swap(m_out);
    return result;
}

int RtfWriter::fontIndex(const QString& family)
{
    const int i = m_fonts.indexOf(family);
    if (i >= 0)
        return i;
    m_fonts.append(family);
    return int(m_fonts.size()) - 1;
}

// Returns a number from 1 up. The comparison leaves out alpha, so colours that differ only in
// transparency share an entry.
int RtfWriter::colorIndex(const QColor& colour)
{
    const QColor c = colour.toRgb();
    for (int i = 0; i < m_colors.size(); ++i) {
        if (m_colors[i].rgb() == c.rgb())
            return i + 1;
    }
    m_colors.append(c);
    return int(m_colors.size());
}

// Frames other than tables are not kept as such; their blocks are written in place, as if they
// stood in the outer frame.
void RtfWriter::writeFrame(QTextFrame* frame)
{
    bool afterTable = false;
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (table)
                writeTable(table);
            else
                writeFrame(child);
            afterTable = table != nullptr;
            continue;
        }
        // Must see the flag as the item before left it, so the flag is cleared only afterwards.
        const bool skip = RtfTableSpacer::madeByReader(RtfTableSpacer::classify(it, afterTable));
        afterTable = false;
        if (skip)
            continue;
        writeBlock(it.currentBlock(), false, "\\par\r\n");
    }
}

// Starts with \plain, so the text depends on nothing set before and only what differs from plain
// needs a word.
QByteArray RtfWriter::charProps(const QTextCharFormat& f)
{
    const QFont fallback = m_doc->defaultFont();
    QByteArray p = "\\plain\\f" + number(fontIndex(familyOf(f, fallback)));
    // The size is in half points, so 10.5 points become 21. The limits match those of the reader's
    // \fs.
    p += "\\fs" + number(std::clamp(qRound(pointSizeOf(f, fallback) * 2), 2, 3276));
    if (f.fontWeight() >= QFont::DemiBold)
        p += "\\b";
    if (f.fontItalic())
        p += "\\i";
    if (f.fontUnderline())
        p += "\\ul";
    if (f.fontStrikeOut())
        p += "\\strike";
    if (hasBrush(f, QTextFormat::ForegroundBrush))
        p += "\\cf" + number(colorIndex(f.foreground().color()));
    if (hasBrush(f, QTextFormat::BackgroundBrush))
        p += "\\highlight" + number(colorIndex(f.background().color()));
    // Only absolute spacing is written, as \expndtw takes a length and not a percentage.
    if (f.hasProperty(QTextFormat::FontLetterSpacing) &&
        f.fontLetterSpacingType() == QFont::AbsoluteSpacing && f.fontLetterSpacing() != 0)
        p += "\\expndtw" + number(twips(f.fontLetterSpacing()));
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p += "\\sub";
    // The space ends the last control word; without it a digit at the start of the text would be
    // read as part of its number.
    p += ' ';
    return p;
}

// The caller chooses the ending, \par in the text or \cell for the last block of a cell. Since
// \pard resets everything, \intbl has to come after it and only values other than the default are
// written.
void RtfWriter::writeBlock(const QTextBlock& block, bool inTable, const char* end)
{
    const QTextBlockFormat f = block.blockFormat();
    m_out += "\\pard";
    if (inTable)
        m_out += "\\intbl";
    const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        m_out += "\\qc";
    else if (h & Qt::AlignRight)
        m_out += "\\qr";
    else if (h & Qt::AlignJustify)
        m_out += "\\qj";
    // The test is made in twips, so a margin that rounds to 0 adds no word.
    if (twips(f.leftMargin()))
        m_out += "\\li" + number(twips(f.leftMargin()));
    if (twips(f.rightMargin()))
        m_out += "\\ri" + number(twips(f.rightMargin()));
    if (twips(f.textIndent()))
        m_out += "\\fi" + number(twips(f.textIndent()));
    if (twips(f.topMargin()))
        m_out += "\\sb" + number(twips(f.topMargin()));
    if (twips(f.bottomMargin()))
        m_out += "\\sa" + number(twips(f.bottomMargin()));
    // The sign of \sl carries the meaning: a positive value is a minimum height and a negative one
    // an exact height. With \slmult1 the value counts 240 to a line, so 150 percent becomes 360.
    switch (f.lineHeightType()) {
    case QTextBlockFormat::MinimumHeight:
        m_out += "\\sl" + number(twips(f.lineHeight())) + "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight: m_out += "\\sl-" + number(twips(f.lineHeight())) + "\\slmult0"; break;
    case QTextBlockFormat::ProportionalHeight:
        m_out += "\\sl" + number(qRound(f.lineHeight() * 240.0 / 100.0)) + "\\slmult1";
        break;
    default: break;
    }

    QByteArray last;
    bool any = false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat cf = fragment.charFormat();
        if (cf.isImageFormat()) {
            // Equal pictures side by side can share one fragment, with one character for each, so
            // the picture is written once per character.
            for (int i = 0; i < fragment.length(); ++i)
                writePicture(cf);
            any = true;
            continue;
        }
        const QByteArray props = charProps(cf);
        // Fragments can differ in ways the RTF does not show, so the words are repeated only when
        // they change. A picture sits in a group of its own and leaves them in force.
        if (props != last) {
            m_out += props;
            last = props;
        }
        writeText(fragment.text());
        any = true;
    }
    // An empty paragraph still carries its font and size, which set its height.
    if (!any)
        m_out += charProps(block.charFormat());
    m_out += end;
}

void RtfWriter::writeText(const QString& text)
{
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case '\\': m_out += "\\\\"; break;
        case '{': m_out += "\\{"; break;
        case '}': m_out += "\\}"; break;
        // The space after a word only ends it and is not text.
        case '\t': m_out += "\\tab "; break;
        case 0x2028: m_out += "\\line "; break;
        case 0x00A0: m_out += "\\~"; break;
        case 0x00AD: m_out += "\\-"; break;
        case 0x2011: m_out += "\\_"; break;
        default:
            // The object replacement character marks a picture's place, and pictures are written
            // by writePicture().
            if (u < 0x20 || u == 0x7F || u == QChar::ObjectReplacementCharacter)
                break;
            if (u < 0x80)
                m_out += char(u);
            else
                m_out += "\\u" + number(qint16(u)) + "?";
            break;
        }
    }
}

void RtfWriter::writePicture(const QTextCharFormat& format)
{
    const QTextImageFormat f = format.toImageFormat();
    const QVariant resource = m_doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
    QImage image;
    // The resource may be the encoded file or an image already decoded.
    if (resource.typeId() == QMetaType::QByteArray)
        image = QImage::fromData(resource.toByteArray());
    else
        image = qvariant_cast<QImage>(resource);
    // A picture that cannot be loaded becomes one transparent pixel, so it keeps its place, and
    // its size if the format gives one.
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    const qreal width = f.width() > 0 ? f.width() : image.width();
    const qreal height = f.height() > 0 ? f.height() : image.height();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    // \picw and \pich hold the image's own pixels, the goal words the size shown, in twips: 200
    // pixels wide gives 3000.
    m_out += "{\\pict\\pngblip\\picw" + number(image.width()) + "\\pich" + number(image.height());
    m_out += "\\picwgoal" + number(twips(width)) + "\\pichgoal" + number(twips(height)) + "\r\n";
    const QByteArray hex = png.toHex();
    // Each line holds 128 hex digits, that is 64 bytes.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        m_out += hex.mid(i, 128);
        m_out += "\r\n";
    }
    m_out += "}";
}

void RtfWriter::writeCell(const QTextTableCell& cell)
{
    // The cell's blocks; blocks of frames nested in the cell are written as its paragraphs.
    QList<QTextBlock> blocks;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            for (QTextBlock b = m_doc->findBlock(child->firstPosition());
                 b.isValid() && b.position() < child->lastPosition(); b = b.next())
                blocks.append(b);
        } else {
            blocks.append(it.currentBlock());
        }
    }
    // Even a cell without blocks needs its \cell, or the cells after it would move one column to
    // the left.
    if (blocks.isEmpty()) {
        m_out += "\\pard\\intbl\\cell\r\n";
        return;
    }
    // The last block ends with \cell alone; a \par before it would add an empty paragraph to the
    // cell.
    for (int i = 0; i < blocks.size(); ++i)
        writeBlock(blocks[i], true, i + 1 == blocks.size() ? "\\cell\r\n" : "\\par\r\n");
}

// Writes each row as a full definition followed by one cell per column. Covered positions of
// merged cells are written as well, so that the \cellx and \cell counts agree.
void RtfWriter::writeTable(QTextTable* table)
{
    const QTextTableFormat tf = table->format();
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    // The text width is not positive when none is set; the page width then serves for percentages.
    const qreal textWidth = m_doc->textWidth() > 0 ? m_doc->textWidth() : m_doc->pageSize().width();
    QList<int> edges;
    const int left = twips(tf.leftMargin());
    int edge = left;
    for (int c = 0; c < table->columns(); ++c) {
        qreal px = kDefaultColumnPx;
        if (c < constraints.size()) {
            const QTextLength& l = constraints[c];
            if (l.type() == QTextLength::FixedLength && l.rawValue() > 0)
                px = l.rawValue();
            else if (l.type() == QTextLength::PercentageLength && l.rawValue() > 0 && textWidth > 0)
                px = textWidth * l.rawValue() / 100.0;
        }
        // Edges add up from the left margin: columns of 100 and 50 pixels at margin 0 end at 1500
        // and 2250. At least one twip each keeps the edges rising.
        edge += std::max(1, twips(px));
        edges.append(edge);
    }

    for (int r = 0; r < table->rows(); ++r) {
        QTextTableCellFormat padding;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Padding is written once per row, so the first cell that begins in this row gives it
            // for the others. If none begins here, it stays 0.
            if (cell.row() == r) {
                padding = cell.format().toTableCellFormat();
                break;
            }
        }
        const int pl = twips(padding.leftPadding()), pr = twips(padding.rightPadding());
        const int pt = twips(padding.topPadding()), pb = twips(padding.bottomPadding());
        m_out += "\\trowd\\trgaph" + number(pl) + "\\trleft" + number(left);
        m_out += "\\trpaddl" + number(pl) + "\\trpaddr" + number(pr) + "\\trpaddt" + number(pt) +
                 "\\trpaddb" + number(pb) + "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A cell merged over 2 by 2 gives \clmgf\clvmgf and \clmrg in the first row, then
            // \clvmrg\clmgf and \clmrg\clvmrg in the second.
            if (cell.row() == r && cell.column() == c) {
                if (cell.columnSpan() > 1)
                    m_out += "\\clmgf";
                if (cell.rowSpan() > 1)
                    m_out += "\\clvmgf";
            } else if (cell.column() == c) {
                m_out += "\\clvmrg";
                if (cell.columnSpan() > 1)
                    m_out += "\\clmgf";
            } else {
                m_out += "\\clmrg";
                if (cell.row() < r)
                    m_out += "\\clvmrg";
            }
            // For a covered position this is the format of the merged cell, so its borders are
            // repeated there.
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            struct Side
            {
                const char* word;
                qreal width;
                QTextFrameFormat::BorderStyle style;
                QBrush brush;
            };
            const Side sides[4] = {
                {"\\clbrdrl", f.leftBorder(), f.leftBorderStyle(), f.leftBorderBrush()},
                {"\\clbrdrt", f.topBorder(), f.topBorderStyle(), f.topBorderBrush()},
                {"\\clbrdrr", f.rightBorder(), f.rightBorderStyle(), f.rightBorderBrush()},
                {"\\clbrdrb", f.bottomBorder(), f.bottomBorderStyle(), f.bottomBorderBrush()},
            };
            for (const Side& s : sides) {
                if (s.width <= 0 || s.style == QTextFrameFormat::BorderStyle_None)
                    continue;
                const QColor colour = s.brush.style() == Qt::NoBrush ? QColor(Qt::black) : s.brush.color();
                // The side word comes first, because the width and colour words apply to the side
                // named last.
                m_out += s.word;
                m_out += "\\brdrs\\brdrw" + number(twips(s.width)) + "\\brdrcf" + number(colorIndex(colour));
            }
            m_out += "\\cellx" + number(edges[c]);
        }
        m_out += "\r\n";
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // The content is written only where the cell begins; otherwise a merged cell would
            // repeat its text at each position.
            if (cell.row() == r && cell.column() == c)
                writeCell(cell);
            else
                m_out += "\\pard\\intbl\\cell\r\n";
        }
        m_out += "\\row\r\n";
    }
}
