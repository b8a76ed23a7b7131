/*
 * Parses RTF in one pass and writes it into a QTextDocument through the cursor m_cur. A stack of
 * groups holds the destination and the character and paragraph state: openGroup() copies the top
 * one, closeGroup() drops it. Body bytes gather in m_bytes and become text in flushText(), which
 * must run before the font they are decoded with changes. Paragraph breaks wait too: paragraph()
 * formats the block and sets m_pendingPar, and the next content inserts the break. The first
 * failure stays in m_error, ends the parse and makes read() empty the document.
 */
#include "RtfReader.h"

#include "RtfCodePage.h"
#include "RtfSyntax.h"

#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cstring>
#include <string_view>

// The reader's frame: reading and failing, the tokens, groups, and the text and paragraphs of
// the body. Control words go out by table (RtfReaderWords.cpp); the header's tables
// (RtfReaderDestinations.cpp), table rows (RtfReaderTables.cpp) and pictures
// (RtfReaderPictures.cpp) have files of their own.

using namespace RtfSyntax;

QString RtfReader::errorString() const
{
    switch (m_error) {
    case Error::None: return {};
    case Error::NotRtf: return QStringLiteral("the data is not RTF");
    case Error::TooLong: return QStringLiteral("the RTF is too long");
    case Error::TooDeep: return QStringLiteral("the RTF groups are nested too deeply");
    case Error::Truncated: return QStringLiteral("the RTF ends before its last group is closed");
    case Error::BadBinary: return QStringLiteral("binary data runs past the end of the RTF");
    case Error::PictureTooLarge: return QStringLiteral("a picture is too large");
    case Error::TooManyParagraphs: return QStringLiteral("the RTF has too many paragraphs");
    case Error::TooManyCells: return QStringLiteral("the RTF has too many table cells");
    }
    return {};
}

bool RtfReader::looksLikeRtf(const QByteArray& data)
{
    int i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.size() - i >= 5 && std::memcmp(data.constData() + i, "{\\rtf", 5) == 0;
}

// State left by an earlier read, even a failed one, is replaced first, so a new parsing member
// needs its reset here too. A null document returns false with the error still None, so
// errorString() is then empty.
bool RtfReader::read(const QByteArray& rtf, QTextDocument* doc)
{
    m_error = Error::None;
    if (!doc)
        return false;

    // Fresh state for this read.
    m_doc = doc;
    m_stack.clear();
    m_star = false;
    m_ucSkip = 0;
    m_docCodePage = RtfCodePage::Ansi;
    m_deff = 0;
    m_fonts.clear();
    m_colors.clear();
    m_colorSet = false;
    m_red = m_green = m_blue = 0;
    m_fontOpen = false;
    m_fontBytes.clear();
    m_fontName.clear();
    m_bytes.clear();
    m_charDirty = true;
    m_pendingPar = false;
    m_paragraphs = 0;
    m_cells = 0;
    m_picturePixels = 0;
    m_pict = Picture();
    m_pendingEmfs.clear();
    m_table = nullptr;
    m_row = -1;
    m_cellIndex = 0;
    m_inRow = false;
    m_cellPending = false;
    m_rowDef = RowDef();
    m_cellDef = CellDef();
    m_tableEdges.clear();
    m_vStart.clear();
    m_borderSide = -1;

    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    m_cur = QTextCursor(doc);
    // One edit block around the whole parse lets the document report a single change instead of
    // one per insertion.
    m_cur.beginEditBlock();

    bool ok = false;
    if (rtf.size() > m_limits.maxLength)
        ok = fail(Error::TooLong);
    else if (!looksLikeRtf(rtf))
        ok = fail(Error::NotRtf);
    else
        ok = parse(rtf);

    m_cur.endEditBlock();
    if (ok && !m_pendingEmfs.empty())
        ok = convertPendingEmfs();
    if (ok) {
        // The default font can be looked up only once the font table has been read. charFormat()
        // names no family for text in that font, so this default is what gives such text its
        // family.
        auto it = m_fonts.find(m_deff);
        if (it != m_fonts.end() && !it->second.name.isEmpty()) {
            QFont font = doc->defaultFont();
            font.setFamilies({it->second.name});
            font.setPointSizeF(12);
            doc->setDefaultFont(font);
        }
    } else {
        doc->clear();
    }
    doc->setUndoRedoEnabled(undo);
    // Cursor and pointers are dropped so that the reader keeps no hold on the caller's document
    // after returning.
    m_cur = QTextCursor();
    m_table = nullptr;
    m_doc = nullptr;
    m_stack.clear();
    m_pict = Picture();
    m_pendingEmfs.clear();
    return ok;
}

// The first error wins. The result is false in each case, so a caller can record the error and
// return in one statement.
bool RtfReader::fail(Error error)
{
    if (m_error == Error::None)
        m_error = error;
    return false;
}

bool RtfReader::parse(const QByteArray& rtf)
{
    const char* p = rtf.constData();
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\r' || p[i] == '\n'))
        ++i;

    while (i < n) {
        const char c = p[i];
        if (c == '{') {
            // Tested before the push, so the stack never holds more than maxDepth groups.
            if (int(m_stack.size()) >= m_limits.maxDepth)
                return fail(Error::TooDeep);
            openGroup();
            ++i;
        } else if (c == '}') {
            // There is a group to close: looksLikeRtf() has made sure that the data open with a
            // brace, and the loop returns once the stack is empty. Whatever follows the last brace
            // is ignored.
            closeGroup();
            ++i;
            if (m_stack.empty())
                return m_error == Error::None;
        } else if (c == '\\') {
            if (++i >= n)
                break; // cut after the backslash
            const char d = p[i];
            if (isAlpha(d)) {
                const qsizetype start = i;
                // A control word takes at most 32 letters; letters beyond that are read as text.
                while (i < n && isAlpha(p[i]) && i - start < 32)
                    ++i;
                const std::string_view word(p + start, size_t(i - start));
                bool negative = false;
                bool hasParam = false;
                qint64 value = 0;
                // A minus sign belongs to the parameter only when a digit follows; otherwise it is
                // left to be read as text.
                if (i + 1 < n && p[i] == '-' && isDigit(p[i + 1])) {
                    negative = true;
                    ++i;
                }
                int digits = 0;
                while (i < n && isDigit(p[i])) {
                    // Digits after the tenth are consumed but not added, so the value cannot
                    // overflow. Ten nines still exceed an int and are clamped to INT_MAX below.
                    if (digits < 10)
                        value = value * 10 + (p[i] - '0');
                    ++digits;
                    ++i;
                    hasParam = true;
                }
                // One space ends the control word and is part of it; a second one is text.
                if (i < n && p[i] == ' ')
                    ++i;
                value = std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX);
                // Handled here and not in controlWord() because the bytes that follow are raw: a
                // brace or backslash among them must not reach this loop.
                if (word == "bin") {
                    const qint64 length = hasParam ? std::max<qint64>(value, 0) : 0;
                    if (length > n - i)
                        return fail(Error::BadBinary);
                    // After a Unicode character, the whole binary block counts as one of the
                    // fallback characters to skip.
                    if (m_ucSkip > 0) {
                        --m_ucSkip;
                    } else if (!m_stack.empty() && top().dest == Dest::Picture) {
                        if (m_pict.data.size() + length > m_limits.maxPictureBytes)
                            return fail(Error::PictureTooLarge);
                        m_pict.data.append(p + i, qsizetype(length));
                    }
                    i += length;
                    continue;
                }
                if (m_stack.empty())
                    return fail(Error::NotRtf);
                controlWord(word, hasParam, int(value));
            } else if (d == '\'') {
                // i stands on the quote and the two digits are at i + 1 and i + 2, so i + 3 may
                // equal n but not pass it.
                if (i + 3 > n)
                    break; // cut inside the character's hex digits
                const int hi = hexValue(p[i + 1]);
                const int lo = hexValue(p[i + 2]);
                i += 3;
                if (m_stack.empty())
                    return fail(Error::NotRtf);
                if (m_ucSkip > 0) {
                    --m_ucSkip;
                    continue;
                }
                if (hi < 0 || lo < 0)
                    continue;
                // \'e9 gives 14 * 16 + 9 = 233. It is kept as a byte, so that a two-byte character
                // written as two escapes is whole when flushText() decodes it.
                const char byte = char(hi * 16 + lo);
                const Dest dest = top().dest;
                if (dest == Dest::Text) {
                    if (!top().chr.hidden)
                        m_bytes.append(byte);
                } else if (dest == Dest::FontTable && m_fontOpen) {
                    m_fontBytes.append(byte);
                }
            } else {
                ++i;
                if (m_stack.empty())
                    return fail(Error::NotRtf);
                controlSymbol(d);
            }
        } else if (c == '\r' || c == '\n') {
            // Line breaks in the source only wrap it; they are not text and do not use up the skip
            // count.
            ++i;
        } else {
            if (m_stack.empty())
                return fail(Error::NotRtf);
            textByte(c);
            ++i;
        }
        if (m_error != Error::None)
            return false;
    }
    return finishTruncated();
}

bool RtfReader::finishTruncated()
{
    // The data ends inside a group: what was read stands, as if the missing braces followed.
    // Only input that gave nothing to show is refused.
    while (!m_stack.empty() && m_error == Error::None)
        closeGroup();
    if (m_error != Error::None)
        return false;
    if (m_doc->isEmpty())
        return fail(Error::Truncated);
    return true;
}

void RtfReader::openGroup()
{
    flushText();
    m_ucSkip = 0;
    m_star = false;
    if (m_stack.empty()) {
        m_stack.emplace_back();
    } else {
        Group g = top();
        // The copy inherits the destination but not this flag, so closing a group inside a font
        // entry does not finish the entry early.
        g.fontEntry = false;
        m_stack.push_back(g);
    }
}

void RtfReader::closeGroup()
{
    // Must come while this group is on top: the waiting bytes take their code page and format from
    // top().
    flushText();
    m_ucSkip = 0;
    m_star = false;
    const Group& closing = top();
    const bool parentIsPicture = m_stack.size() >= 2 && m_stack[m_stack.size() - 2].dest == Dest::Picture;
    const bool parentIsFontTable = m_stack.size() >= 2 && m_stack[m_stack.size() - 2].dest == Dest::FontTable;
    // A group inside a picture inherits its destination, so only the outermost picture group
    // finishes the picture.
    if (closing.dest == Dest::Picture && !parentIsPicture)
        finishPicture();
    // Catches an entry still open when its own group or the whole table closes.
    if (closing.dest == Dest::FontTable && m_fontOpen && (closing.fontEntry || !parentIsFontTable))
        finishFontEntry();
    if (m_stack.size() == 1 && m_error == Error::None) {
        // End of the document: finish an open row; the last paragraph takes its format
        // unless a final \par already gave it.
        if (m_inRow) {
            applyRowDef();
            m_inRow = false;
        }
        // A block's length includes its separator, so an empty block has length 1 and is left
        // alone.
        if (!m_pendingPar && !m_table && m_cur.block().length() > 1)
            m_cur.setBlockFormat(blockFormat());
    }
    m_stack.pop_back();
    // The outer group's character state applies again, so the cached format is stale. openGroup()
    // needs no such mark, since its copy starts out equal.
    m_charDirty = true;
}

void RtfReader::controlSymbol(char c)
{
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (c) {
    // Escaped braces and backslashes are ordinary characters in whatever destination is open, so
    // textByte() sorts them; the symbols further down count only in body text.
    case '\\':
    case '{':
    case '}': textByte(c); return;
    case '*': m_star = true; return;
    default: break;
    }
    if (top().dest != Dest::Text)
        return;
    switch (c) {
    case '~': insertChar(0x00A0); break;
    case '-': insertChar(0x00AD); break;
    case '_': insertChar(0x2011); break;
    case '\t': insertChar(0x0009); break;
    // A backslash before a line break means the same as \par.
    case '\r':
    case '\n': paragraph(); break;
    default: break;
    }
}

void RtfReader::textByte(char c)
{
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (top().dest) {
    case Dest::Text:
        if (!top().chr.hidden)
            m_bytes.append(c);
        break;
    case Dest::FontTable:
        if (c == ';')
            finishFontEntry();
        else if (m_fontOpen)
            m_fontBytes.append(c);
        break;
    case Dest::ColorTable: colorTableText(c); break;
    case Dest::Picture: pictureData(c); break;
    case Dest::Skip: break;
    }
}

int RtfReader::currentCodePage() const
{
    // A negative number means that no font is set, so the default one applies. A font missing from
    // the table falls back to the document's code page.
    const int font = top().chr.font >= 0 ? top().chr.font : m_deff;
    auto it = m_fonts.find(font);
    return it != m_fonts.end() ? it->second.codePage : m_docCodePage;
}

void RtfReader::flushText()
{
    if (m_bytes.isEmpty())
        return;
    const QString text = RtfCodePage::decode(m_bytes, currentCodePage());
    m_bytes.clear();
    insertText(text);
}

void RtfReader::insertChar(char16_t c)
{
    if (top().dest != Dest::Text || top().chr.hidden)
        return;
    // Bytes already waiting come before this character in the text, so they go in first.
    flushText();
    insertText(QString(QChar(c)));
}

void RtfReader::insertText(const QString& raw)
{
    if (m_error != Error::None || top().dest != Dest::Text)
        return;
    // Characters that would end a block or a frame inside the document model, and control
    // characters other than the tab, are dropped.
    QString text;
    text.reserve(raw.size());
    for (QChar ch : raw) {
        const char16_t u = ch.unicode();
        if ((u < 0x20 && u != 0x09) || u == 0x7F || u == QChar::ParagraphSeparator || u == 0xFDD0 ||
            u == 0xFDD1 || u == QChar::ObjectReplacementCharacter)
            continue;
        text.append(ch);
    }
    // Tested after the filter and before beginContent(), so that a run of dropped characters
    // neither starts a table row nor inserts the pending break.
    if (text.isEmpty())
        return;
    beginContent();
    if (m_error != Error::None)
        return;
    m_cur.insertText(text, charFormat());
}

// The format is rebuilt only when m_charDirty is set, so code that changes the top group's
// character state has to set that flag.
const QTextCharFormat& RtfReader::charFormat()
{
    if (!m_charDirty)
        return m_charFormat;
    const CharState& c = top().chr;
    QTextCharFormat f;
    // The default font is the document's; other fonts are named in the format.
    const int fontNumber = c.font >= 0 ? c.font : m_deff;
    auto it = m_fonts.find(fontNumber);
    if (fontNumber != m_deff && it != m_fonts.end() && !it->second.name.isEmpty())
        f.setFontFamilies(QStringList{it->second.name});
    // RTF counts font sizes in half points: 24 is 12 pt.
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.underline)
        f.setFontUnderline(true);
    if (c.strike)
        f.setFontStrikeOut(true);
    // Index 0 is the automatic colour: none is set, and the text takes the colour of the palette
    // it is drawn with. An index past the table is treated the same way.
    if (c.fg > 0 && c.fg < int(m_colors.size()) && m_colors[c.fg].isValid())
        f.setForeground(m_colors[c.fg]);
    if (c.bg > 0 && c.bg < int(m_colors.size()) && m_colors[c.bg].isValid())
        f.setBackground(m_colors[c.bg]);
    if (c.spacingTw != 0) {
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(c.spacingTw / kTwipsPerPixel);
    }
    if (c.vAlign == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vAlign == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    m_charFormat = f;
    m_charDirty = false;
    return m_charFormat;
}

QTextBlockFormat RtfReader::blockFormat() const
{
    const ParaState& p = top().para;
    QTextBlockFormat f;
    switch (p.align) {
    case 1: f.setAlignment(Qt::AlignHCenter); break;
    case 2: f.setAlignment(Qt::AlignRight); break;
    case 3: f.setAlignment(Qt::AlignJustify); break;
    default: break;
    }
    if (p.li)
        f.setLeftMargin(p.li / kTwipsPerPixel);
    if (p.ri)
        f.setRightMargin(p.ri / kTwipsPerPixel);
    if (p.fi)
        f.setTextIndent(p.fi / kTwipsPerPixel);
    if (p.sb)
        f.setTopMargin(p.sb / kTwipsPerPixel);
    if (p.sa)
        f.setBottomMargin(p.sa / kTwipsPerPixel);
    if (p.sl != 0) {
        // With slmult at 1 the value counts 240ths of a line, so 360 gives 150 percent. Otherwise
        // it is a height in twips: a minimum when positive, exact when negative.
        if (p.slmult == 1)
            f.setLineHeight(std::abs(p.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0)
            f.setLineHeight(p.sl / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(-p.sl / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    }
    return f;
}

// Runs before content goes in. It first settles the place, by starting a row, moving to the
// pending cell or leaving the table, and only then inserts a waiting break, so the break is made
// where the cursor then stands.
void RtfReader::beginContent()
{
    if (top().para.inTable) {
        if (!m_inRow)
            startRow();
        if (m_error != Error::None)
            return;
        if (m_cellPending)
            moveToPendingCell();
    } else if (m_table) {
        leaveTable();
    }
    insertPendingParagraph();
}

// Waiting for content avoids an empty paragraph at the end: "a\par b\par" gives two blocks, not
// three. The limit therefore counts breaks made here, not \par words read. False means that the
// limit was passed.
bool RtfReader::insertPendingParagraph()
{
    if (!m_pendingPar)
        return true;
    if (++m_paragraphs > m_limits.maxParagraphs) {
        fail(Error::TooManyParagraphs);
        return false;
    }
    m_cur.insertBlock();
    m_pendingPar = false;
    return true;
}

void RtfReader::applyParagraphFormat()
{
    // Replaces the whole format, because insertBlock() gave the new block that of the one before.
    m_cur.setBlockFormat(blockFormat());
    // An empty paragraph has no text to carry a font, so the block itself takes the format that
    // decides its height.
    if (m_cur.block().length() <= 1)
        m_cur.setBlockCharFormat(charFormat());
}

// RTF gives a paragraph the format in force at its end, so it is applied here and not when the
// text starts.
void RtfReader::paragraph()
{
    if (top().dest != Dest::Text)
        return;
    flushText();
    // Turns an earlier waiting break into a block first, so that two \par in a row leave an empty
    // paragraph between them.
    beginContent();
    if (m_error != Error::None)
        return;
    applyParagraphFormat();
    m_pendingPar = true;
}
