#include "RtfReader.h"

#include "RichEditOleCallback.h"
#include "RtfCodePage.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr qreal kTwipsPerPixel = 15.0;
constexpr int kMaxTwips = 16384 * 15; // lengths beyond this are clamped
constexpr size_t kMaxTableEntries = 4096;

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int clampTwips(int v)
{
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

quint32 readLe32(const QByteArray& data, int offset)
{
    if (offset < 0 || offset + 4 > data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + offset);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint16 readLe16(const QByteArray& data, int offset)
{
    if (offset < 0 || offset + 2 > data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + offset);
    return quint16(p[0] | (p[1] << 8));
}

void appendLe32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// A packed device-independent bitmap (header, colours, bits) as a BMP file.
QByteArray dibToBmp(const QByteArray& dib)
{
    const quint32 headerSize = readLe32(dib, 0);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    quint32 offBits = 14 + headerSize;
    if (headerSize == 12) {
        const int bitCount = readLe16(dib, 10);
        if (bitCount <= 8)
            offBits += 3u << bitCount;
    } else {
        const int bitCount = readLe16(dib, 14);
        const quint32 compression = readLe32(dib, 16);
        quint32 colours = readLe32(dib, 32);
        if (colours == 0 && bitCount <= 8)
            colours = 1u << bitCount;
        if (colours > 256)
            return {};
        offBits += colours * 4;
        if (headerSize == 40 && compression == 3)
            offBits += 12;
        else if (headerSize == 40 && compression == 6)
            offBits += 16;
    }
    QByteArray bmp;
    bmp.reserve(dib.size() + 14);
    bmp.append("BM", 2);
    appendLe32(bmp, quint32(dib.size()) + 14);
    appendLe32(bmp, 0);
    appendLe32(bmp, offBits);
    bmp.append(dib);
    return bmp;
}

bool isSkippedDestination(std::string_view w)
{
    static constexpr std::string_view kSkipped[] = {"stylesheet",
                                                    "info",
                                                    "header",
                                                    "headerl",
                                                    "headerr",
                                                    "headerf",
                                                    "footer",
                                                    "footerl",
                                                    "footerr",
                                                    "footerf",
                                                    "footnote",
                                                    "annotation",
                                                    "pntxta",
                                                    "pntxtb",
                                                    "xe",
                                                    "tc",
                                                    "listtable",
                                                    "listoverridetable",
                                                    "rsidtbl",
                                                    "generator",
                                                    "fldinst",
                                                    "themedata",
                                                    "colorschememapping",
                                                    "latentstyles",
                                                    "datastore",
                                                    "xmlnstbl",
                                                    "pgdsctbl",
                                                    "revtbl",
                                                    "nonshppict",
                                                    "template",
                                                    "objdata",
                                                    "objclass",
                                                    "objname",
                                                    "comment",
                                                    "pn",
                                                    "bkmkstart",
                                                    "bkmkend",
                                                    "atnid",
                                                    "atnauthor",
                                                    "private",
                                                    "filetbl",
                                                    "pict-none"};
    for (std::string_view s : kSkipped) {
        if (s == w)
            return true;
    }
    return false;
}

char16_t specialCharacter(std::string_view w)
{
    struct Entry
    {
        std::string_view word;
        char16_t ch;
    };
    static constexpr Entry kEntries[] = {
        {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
        {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},
        {"tab", 0x0009},       {"line", 0x2028},      {"lbr", 0x2028},     {"nestcell", 0x0009},
    };
    for (const Entry& e : kEntries) {
        if (e.word == w)
            return e.ch;
    }
    return 0;
}

bool isUnderlineWord(std::string_view w)
{
    return w.size() >= 2 && w.substr(0, 2) == "ul" && w != "ulc" && w != "ulnone";
}

} // namespace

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
    m_cur.beginEditBlock();

    bool ok = false;
    if (rtf.size() > m_limits.maxLength)
        ok = fail(Error::TooLong);
    else if (!looksLikeRtf(rtf))
        ok = fail(Error::NotRtf);
    else
        ok = parse(rtf);

    m_cur.endEditBlock();
    if (ok) {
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
    m_cur = QTextCursor();
    m_table = nullptr;
    m_doc = nullptr;
    m_stack.clear();
    m_pict = Picture();
    return ok;
}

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
            if (int(m_stack.size()) >= m_limits.maxDepth)
                return fail(Error::TooDeep);
            openGroup();
            ++i;
        } else if (c == '}') {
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
                while (i < n && isAlpha(p[i]) && i - start < 32)
                    ++i;
                const std::string_view word(p + start, size_t(i - start));
                bool negative = false;
                bool hasParam = false;
                qint64 value = 0;
                if (i + 1 < n && p[i] == '-' && isDigit(p[i + 1])) {
                    negative = true;
                    ++i;
                }
                int digits = 0;
                while (i < n && isDigit(p[i])) {
                    if (digits < 10)
                        value = value * 10 + (p[i] - '0');
                    ++digits;
                    ++i;
                    hasParam = true;
                }
                if (i < n && p[i] == ' ')
                    ++i;
                value = std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX);
                if (word == "bin") {
                    const qint64 length = hasParam ? std::max<qint64>(value, 0) : 0;
                    if (length > n - i)
                        return fail(Error::BadBinary);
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
        g.fontEntry = false;
        m_stack.push_back(g);
    }
}

void RtfReader::closeGroup()
{
    flushText();
    m_ucSkip = 0;
    m_star = false;
    const Group& closing = top();
    const bool parentIsPicture = m_stack.size() >= 2 && m_stack[m_stack.size() - 2].dest == Dest::Picture;
    const bool parentIsFontTable = m_stack.size() >= 2 && m_stack[m_stack.size() - 2].dest == Dest::FontTable;
    if (closing.dest == Dest::Picture && !parentIsPicture)
        finishPicture();
    if (closing.dest == Dest::FontTable && m_fontOpen && (closing.fontEntry || !parentIsFontTable))
        finishFontEntry();
    if (m_stack.size() == 1 && m_error == Error::None) {
        // End of the document: finish an open row; the last paragraph takes its format
        // unless a final \par already gave it.
        if (m_inRow) {
            applyRowDef();
            m_inRow = false;
        }
        if (!m_pendingPar && !m_table && m_cur.block().length() > 1)
            m_cur.setBlockFormat(blockFormat());
    }
    m_stack.pop_back();
    m_charDirty = true;
}

void RtfReader::controlSymbol(char c)
{
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (c) {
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

bool RtfReader::applyCharacterWord(CharState& chr, std::string_view w, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;
    if (w == "plain") {
        chr = CharState();
    } else if (w == "f") {
        chr.font = param;
    } else if (w == "fs") {
        chr.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
    } else if (w == "b") {
        chr.bold = on;
    } else if (w == "i") {
        chr.italic = on;
    } else if (w == "strike" || w == "striked") {
        chr.strike = on;
    } else if (w == "ulnone") {
        chr.underline = false;
    } else if (isUnderlineWord(w)) {
        chr.underline = on;
    } else if (w == "v") {
        chr.hidden = on;
    } else if (w == "cf") {
        chr.fg = param;
    } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
        chr.bg = param;
    } else if (w == "expnd") {
        chr.spacingTw = clampTwips(int(std::clamp<qint64>(qint64(param) * 5, INT_MIN, INT_MAX)));
    } else if (w == "expndtw") {
        chr.spacingTw = clampTwips(param);
    } else if (w == "super") {
        chr.vAlign = 1;
    } else if (w == "sub") {
        chr.vAlign = 2;
    } else if (w == "nosupersub") {
        chr.vAlign = 0;
    } else {
        return false;
    }
    return true;
}

void RtfReader::controlWord(std::string_view w, bool hasParam, int param)
{
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    const bool star = m_star;
    m_star = false;
    Group& g = top();

    if (w == "ud") { // the Unicode half of {\upr }
        g.dest = g.resume;
        return;
    }
    if (g.dest == Dest::Skip)
        return;
    if (star && w != "shppict") {
        flushText();
        g.dest = Dest::Skip;
        return;
    }
    if (w == "uc") {
        g.uc = std::clamp(hasParam ? param : 1, 0, 16);
        return;
    }
    switch (g.dest) {
    case Dest::FontTable: fontTableWord(w, hasParam, param); return;
    case Dest::ColorTable:
        if (w == "red" || w == "green" || w == "blue") {
            const int v = std::clamp(param, 0, 255);
            (w == "red" ? m_red : w == "green" ? m_green : m_blue) = v;
            m_colorSet = true;
        }
        return;
    case Dest::Picture: pictureWord(w, hasParam, param); return;
    case Dest::Skip: return;
    case Dest::Text: break;
    }

    flushText();
    CharState& chr = g.chr;
    ParaState& para = g.para;

    // Destinations.
    if (w == "fonttbl") {
        g.dest = Dest::FontTable;
    } else if (w == "colortbl") {
        g.dest = Dest::ColorTable;
        m_colorSet = false;
        m_red = m_green = m_blue = 0;
    } else if (w == "pict") {
        g.dest = Dest::Picture;
        m_pict = Picture();
    } else if (w == "upr") {
        g.resume = g.dest;
        g.dest = Dest::Skip;
    } else if (isSkippedDestination(w)) {
        g.dest = Dest::Skip;
    }
    // Document.
    else if (w == "ansi") {
        m_docCodePage = 1252;
    } else if (w == "mac") {
        m_docCodePage = 10000;
    } else if (w == "pc") {
        m_docCodePage = 437;
    } else if (w == "pca") {
        m_docCodePage = 850;
    } else if (w == "ansicpg") {
        if (RtfCodePage::decoderName(param))
            m_docCodePage = param;
    } else if (w == "deff") {
        m_deff = param;
    } else if (w == "u") {
        const int code = param < 0 ? param + 65536 : param;
        insertChar(char16_t(code & 0xFFFF));
        m_ucSkip = g.uc;
    }
    // Characters.
    else if (applyCharacterWord(chr, w, hasParam, param)) {
        m_charDirty = true;
    }
    // Paragraphs.
    else if (w == "pard") {
        para = ParaState();
    } else if (w == "ql") {
        para.align = 0;
    } else if (w == "qc") {
        para.align = 1;
    } else if (w == "qr") {
        para.align = 2;
    } else if (w == "qj" || w == "qd") {
        para.align = 3;
    } else if (w == "li" || w == "lin") {
        para.li = clampTwips(param);
    } else if (w == "ri" || w == "rin") {
        para.ri = clampTwips(param);
    } else if (w == "fi") {
        para.fi = clampTwips(param);
    } else if (w == "sb") {
        para.sb = std::clamp(param, 0, kMaxTwips);
    } else if (w == "sa") {
        para.sa = std::clamp(param, 0, kMaxTwips);
    } else if (w == "sl") {
        para.sl = clampTwips(param);
    } else if (w == "slmult") {
        para.slmult = param;
    } else if (w == "intbl") {
        para.inTable = true;
    } else if (w == "itap") {
        para.inTable = param > 0;
    } else if (w == "par" || w == "sect" || w == "page" || w == "nestrow") {
        paragraph();
    } else if (w == "cell") {
        cell();
    } else if (w == "row") {
        endRow();
    }
    // Table rows.
    else if (w == "trowd") {
        m_rowDef = RowDef();
        m_cellDef = CellDef();
        m_borderSide = -1;
    } else if (w == "trgaph") {
        m_rowDef.gaph = std::clamp(param, 0, kMaxTwips);
    } else if (w == "trleft") {
        m_rowDef.left = clampTwips(param);
    } else if (w == "trpaddl" || w == "trpaddt" || w == "trpaddr" || w == "trpaddb") {
        const int side = w == "trpaddl" ? 0 : w == "trpaddt" ? 1 : w == "trpaddr" ? 2 : 3;
        m_rowDef.pad[side] = std::clamp(param, 0, kMaxTwips);
    } else if (w == "trpaddfl" || w == "trpaddft" || w == "trpaddfr" || w == "trpaddfb") {
        const int side = w == "trpaddfl" ? 0 : w == "trpaddft" ? 1 : w == "trpaddfr" ? 2 : 3;
        m_rowDef.padSet[side] = param == 3;
    } else if (w == "cellx") {
        m_cellDef.edge = clampTwips(param);
        if (int(m_rowDef.cells.size()) < m_limits.maxColumns)
            m_rowDef.cells.push_back(m_cellDef);
        m_cellDef = CellDef();
        m_borderSide = -1;
    } else if (w == "clbrdrl" || w == "clbrdrt" || w == "clbrdrr" || w == "clbrdrb") {
        m_borderSide = w == "clbrdrl" ? 0 : w == "clbrdrt" ? 1 : w == "clbrdrr" ? 2 : 3;
        m_cellDef.sides[m_borderSide].on = true;
    } else if (w.substr(0, 6) == "trbrdr" || w == "brdrt" || w == "brdrb" || w == "brdrl" || w == "brdrr" ||
               w == "box" || w == "brdrbtw" || w == "brdrbar") {
        m_borderSide = -1;
    } else if (w == "brdrnone" || w == "brdrnil") {
        if (m_borderSide >= 0)
            m_cellDef.sides[m_borderSide].on = false;
    } else if (w == "brdrw") {
        if (m_borderSide >= 0)
            m_cellDef.sides[m_borderSide].widthTw = std::clamp(param, 0, 15 * 75);
    } else if (w == "brdrcf") {
        if (m_borderSide >= 0)
            m_cellDef.sides[m_borderSide].color = param;
    } else if (w == "clvmgf") {
        m_cellDef.vFirst = true;
    } else if (w == "clvmrg") {
        m_cellDef.vMerge = true;
    } else if (w == "clmgf") {
        m_cellDef.hFirst = true;
    } else if (w == "clmrg") {
        m_cellDef.hMerge = true;
    }
    // Special characters.
    else if (char16_t ch = specialCharacter(w)) {
        insertChar(ch);
    }
}

void RtfReader::fontTableWord(std::string_view w, bool hasParam, int param)
{
    if (w == "f") {
        if (m_fontOpen)
            finishFontEntry();
        m_fontNumber = hasParam ? param : 0;
        m_fontCharset = 1;
        m_fontCpg = 0;
        m_fontBytes.clear();
        m_fontName.clear();
        m_fontOpen = true;
        top().fontEntry = true;
    } else if (w == "fcharset") {
        m_fontCharset = param;
    } else if (w == "cpg") {
        m_fontCpg = RtfCodePage::decoderName(param) ? param : 0;
    } else if (w == "u" && m_fontOpen) {
        const int cp = m_fontCpg ? m_fontCpg : RtfCodePage::fromCharset(m_fontCharset, m_docCodePage);
        m_fontName += RtfCodePage::decode(m_fontBytes, cp);
        m_fontBytes.clear();
        const int code = param < 0 ? param + 65536 : param;
        m_fontName += QChar(char16_t(code & 0xFFFF));
        m_ucSkip = top().uc;
    }
}

void RtfReader::finishFontEntry()
{
    if (!m_fontOpen)
        return;
    m_fontOpen = false;
    const int cp = m_fontCpg ? m_fontCpg : RtfCodePage::fromCharset(m_fontCharset, m_docCodePage);
    QString name = (m_fontName + RtfCodePage::decode(m_fontBytes, cp)).trimmed();
    m_fontBytes.clear();
    m_fontName.clear();
    if (m_fonts.size() >= kMaxTableEntries && !m_fonts.count(m_fontNumber))
        return;
    m_fonts[m_fontNumber] = Font{name, cp};
    m_charDirty = true;
}

void RtfReader::colorTableText(char c)
{
    if (c != ';')
        return;
    if (m_colors.size() < kMaxTableEntries)
        m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
    m_colorSet = false;
    m_red = m_green = m_blue = 0;
    m_charDirty = true;
}

int RtfReader::currentCodePage() const
{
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
    if (text.isEmpty())
        return;
    beginContent();
    if (m_error != Error::None)
        return;
    m_cur.insertText(text, charFormat());
}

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
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.underline)
        f.setFontUnderline(true);
    if (c.strike)
        f.setFontStrikeOut(true);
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
        if (p.slmult == 1)
            f.setLineHeight(std::abs(p.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0)
            f.setLineHeight(p.sl / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(-p.sl / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    }
    return f;
}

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
    m_cur.setBlockFormat(blockFormat());
    if (m_cur.block().length() <= 1)
        m_cur.setBlockCharFormat(charFormat());
}

void RtfReader::paragraph()
{
    if (top().dest != Dest::Text)
        return;
    flushText();
    beginContent();
    if (m_error != Error::None)
        return;
    applyParagraphFormat();
    m_pendingPar = true;
}

void RtfReader::startRow()
{
    std::vector<int> edges;
    edges.reserve(m_rowDef.cells.size());
    for (const CellDef& c : m_rowDef.cells)
        edges.push_back(c.edge);
    if (m_table && ((!edges.empty() && (edges != m_tableEdges || m_rowDef.left != m_tableLeft)) ||
                    m_row + 1 >= m_limits.maxRowsPerTable))
        leaveTable();
    if (++m_cells > m_limits.maxTableCells) {
        fail(Error::TooManyCells);
        return;
    }
    if (!m_table) {
        if (m_pendingPar) {
            m_cur.insertBlock();
            m_pendingPar = false;
        }
        const int columns = std::clamp(int(m_rowDef.cells.size()), 1, m_limits.maxColumns);
        QTextTableFormat format;
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setMargin(0);
        format.setBorderCollapse(true);
        if (m_rowDef.left > 0)
            format.setLeftMargin(m_rowDef.left / kTwipsPerPixel);
        m_table = m_cur.insertTable(1, columns, format);
        m_row = 0;
        m_tableEdges = edges;
        m_tableLeft = m_rowDef.left;
        m_vStart.assign(size_t(columns), -1);
    } else {
        m_table->appendRows(1);
        ++m_row;
    }
    m_inRow = true;
    m_cellIndex = 0;
    m_cellPending = false;
    m_cur = m_table->cellAt(m_row, 0).firstCursorPosition();
}

void RtfReader::moveToPendingCell()
{
    m_cellPending = false;
    if (m_cellIndex >= m_table->columns()) {
        if (m_table->columns() >= m_limits.maxColumns) {
            // Cells beyond the column limit run on in the last cell.
            m_cellIndex = m_table->columns() - 1;
            m_cur = m_table->cellAt(m_row, m_cellIndex).lastCursorPosition();
            return;
        }
        m_table->appendColumns(m_cellIndex + 1 - m_table->columns());
        m_vStart.resize(size_t(m_table->columns()), -1);
    }
    m_cur = m_table->cellAt(m_row, m_cellIndex).firstCursorPosition();
}

void RtfReader::cell()
{
    flushText();
    if (!m_inRow)
        startRow();
    if (m_error != Error::None)
        return;
    if (m_cellPending)
        moveToPendingCell();
    if (!insertPendingParagraph())
        return;
    applyParagraphFormat();
    if (++m_cells > m_limits.maxTableCells) {
        fail(Error::TooManyCells);
        return;
    }
    ++m_cellIndex;
    m_cellPending = true;
}

void RtfReader::endRow()
{
    flushText();
    // Paragraphs after a row are outside the table until \intbl says otherwise.
    for (Group& g : m_stack)
        g.para.inTable = false;
    if (!m_inRow)
        return;
    m_pendingPar = false;
    applyRowDef();
    m_inRow = false;
    m_cellPending = false;
    m_cellIndex = 0;
}

void RtfReader::leaveTable()
{
    if (m_inRow) {
        applyRowDef();
        m_inRow = false;
    }
    QTextCursor after = m_table->lastCursorPosition();
    after.movePosition(QTextCursor::NextBlock);
    m_cur = after;
    m_table = nullptr;
    m_row = -1;
    m_cellPending = false;
    m_pendingPar = false;
}

void RtfReader::applyRowDef()
{
    const RowDef& def = m_rowDef;
    const int defined = int(def.cells.size());

    if (m_row == 0 && defined > 0) {
        if (m_table->columns() < defined) {
            m_table->appendColumns(defined - m_table->columns());
            m_vStart.resize(size_t(m_table->columns()), -1);
        }
        QList<QTextLength> widths;
        int previous = def.left;
        for (const CellDef& c : def.cells) {
            const int w = c.edge - previous;
            previous = c.edge;
            widths.append(w > 0 ? QTextLength(QTextLength::FixedLength, w / kTwipsPerPixel)
                                : QTextLength(QTextLength::VariableLength, 0));
        }
        while (widths.size() < m_table->columns())
            widths.append(QTextLength(QTextLength::VariableLength, 0));
        QTextTableFormat format = m_table->format();
        format.setColumnWidthConstraints(widths);
        m_table->setFormat(format);
    }

    const int columns = std::min(m_table->columns(), defined);
    for (int c = 0; c < columns; ++c) {
        QTextTableCell cell = m_table->cellAt(m_row, c);
        if (cell.row() != m_row || cell.column() != c)
            continue;
        const CellDef& d = def.cells[size_t(c)];
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        f.setLeftPadding((def.padSet[0] ? def.pad[0] : def.gaph) / kTwipsPerPixel);
        f.setRightPadding((def.padSet[2] ? def.pad[2] : def.gaph) / kTwipsPerPixel);
        f.setTopPadding((def.padSet[1] ? def.pad[1] : 0) / kTwipsPerPixel);
        f.setBottomPadding((def.padSet[3] ? def.pad[3] : 0) / kTwipsPerPixel);
        for (int side = 0; side < 4; ++side) {
            const Border& b = d.sides[side];
            const qreal width = b.on ? std::max(1, qRound(b.widthTw / kTwipsPerPixel)) : 0;
            QColor colour = Qt::black;
            if (b.color > 0 && b.color < int(m_colors.size()) && m_colors[size_t(b.color)].isValid())
                colour = m_colors[size_t(b.color)];
            const auto style =
                b.on ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
            switch (side) {
            case 0:
                f.setLeftBorder(width);
                f.setLeftBorderStyle(style);
                f.setLeftBorderBrush(colour);
                break;
            case 1:
                f.setTopBorder(width);
                f.setTopBorderStyle(style);
                f.setTopBorderBrush(colour);
                break;
            case 2:
                f.setRightBorder(width);
                f.setRightBorderStyle(style);
                f.setRightBorderBrush(colour);
                break;
            default:
                f.setBottomBorder(width);
                f.setBottomBorderStyle(style);
                f.setBottomBorderBrush(colour);
                break;
            }
        }
        cell.setFormat(f);
    }

    // Horizontal merges within the row, then vertical merges with the rows above.
    for (int c = 0; c < columns; ++c) {
        const CellDef& d = def.cells[size_t(c)];
        if (!d.hFirst || d.vMerge)
            continue;
        int span = 1;
        while (c + span < columns && def.cells[size_t(c + span)].hMerge)
            ++span;
        if (span > 1)
            m_table->mergeCells(m_row, c, 1, span);
    }
    for (int c = 0; c < columns; ++c) {
        const CellDef& d = def.cells[size_t(c)];
        if (d.vFirst) {
            m_vStart[size_t(c)] = m_row;
        } else if (d.vMerge && !d.hMerge) {
            const int start = m_vStart[size_t(c)];
            if (start >= 0 && start < m_row) {
                const QTextTableCell first = m_table->cellAt(start, c);
                if (first.row() == start && first.column() == c)
                    m_table->mergeCells(start, c, m_row - start + 1, first.columnSpan());
            }
        } else if (!d.hMerge) {
            m_vStart[size_t(c)] = -1;
        }
    }
}

void RtfReader::pictureWord(std::string_view w, bool hasParam, int param)
{
    const qint64 v = hasParam ? param : 0;
    if (w == "pngblip") {
        m_pict.blip = Blip::Png;
    } else if (w == "jpegblip") {
        m_pict.blip = Blip::Jpeg;
    } else if (w == "dibitmap") {
        m_pict.blip = Blip::Dib;
    } else if (w == "wbitmap") {
        m_pict.blip = Blip::Box;
        m_pict.metafile = false;
    } else if (w == "wmetafile" || w == "emfblip" || w == "macpict" || w == "pmmetafile") {
        m_pict.blip = Blip::Box;
        m_pict.metafile = true;
    } else if (w == "picw") {
        m_pict.picw = v;
    } else if (w == "pich") {
        m_pict.pich = v;
    } else if (w == "picwgoal") {
        m_pict.goalw = v;
    } else if (w == "pichgoal") {
        m_pict.goalh = v;
    } else if (w == "picscalex") {
        m_pict.scalex = v;
    } else if (w == "picscaley") {
        m_pict.scaley = v;
    }
}

void RtfReader::pictureData(char c)
{
    const int v = hexValue(c);
    if (v < 0)
        return;
    if (m_pict.nibble < 0) {
        m_pict.nibble = v;
        return;
    }
    if (m_pict.data.size() >= m_limits.maxPictureBytes) {
        fail(Error::PictureTooLarge);
        return;
    }
    m_pict.data.append(char(m_pict.nibble * 16 + v));
    m_pict.nibble = -1;
}

QImage RtfReader::decodePicture(const QByteArray& data, const char* format, bool* tooLarge)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    if (size.width() > m_limits.maxPictureSide || size.height() > m_limits.maxPictureSide ||
        qint64(size.width()) * size.height() > m_limits.maxPicturePixels) {
        *tooLarge = true;
        return {};
    }
    return reader.read();
}

void RtfReader::finishPicture()
{
    Picture p = std::move(m_pict);
    m_pict = Picture();
    if (m_stack.size() < 2 || m_stack[m_stack.size() - 2].dest != Dest::Text || top().chr.hidden)
        return;

    QImage image;
    bool tooLarge = false;
    switch (p.blip) {
    case Blip::Png: image = decodePicture(p.data, "png", &tooLarge); break;
    case Blip::Jpeg: image = decodePicture(p.data, "jpeg", &tooLarge); break;
    case Blip::Dib: image = decodePicture(dibToBmp(p.data), "bmp", &tooLarge); break;
    case Blip::Box:
    case Blip::None: break;
    }
    if (tooLarge) {
        fail(Error::PictureTooLarge);
        return;
    }

    // Natural size: the decoded picture's; a metafile's frame is in hundredths of a
    // millimetre, other kinds in pixels.
    qreal naturalW = 0, naturalH = 0;
    if (!image.isNull()) {
        naturalW = image.width();
        naturalH = image.height();
    } else if (p.metafile) {
        naturalW = qreal(std::clamp<qint64>(p.picw, 0, INT_MAX)) * 96.0 / 2540.0;
        naturalH = qreal(std::clamp<qint64>(p.pich, 0, INT_MAX)) * 96.0 / 2540.0;
    } else {
        naturalW = qreal(std::clamp<qint64>(p.picw, 0, INT_MAX));
        naturalH = qreal(std::clamp<qint64>(p.pich, 0, INT_MAX));
    }
    qreal width = p.goalw > 0 ? p.goalw / kTwipsPerPixel : naturalW;
    qreal height = p.goalh > 0 ? p.goalh / kTwipsPerPixel : naturalH;
    if (p.scalex > 0)
        width = width * qreal(p.scalex) / 100.0;
    if (p.scaley > 0)
        height = height * qreal(p.scaley) / 100.0;
    if (width > m_limits.maxPictureSide || height > m_limits.maxPictureSide) {
        fail(Error::PictureTooLarge);
        return;
    }
    if (width < 1 && height < 1)
        return; // nothing to show
    width = std::max<qreal>(width, 1);
    height = std::max<qreal>(height, 1);

    if (image.isNull()) {
        // A picture nothing here decodes: an empty box of its size.
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    m_picturePixels += qint64(image.width()) * image.height();
    if (m_picturePixels > m_limits.maxTotalPicturePixels) {
        fail(Error::PictureTooLarge);
        return;
    }
    insertPicture(image, width, height);
}

void RtfReader::insertPicture(const QImage& image, qreal width, qreal height)
{
    beginContent();
    if (m_error != Error::None)
        return;
    const QString name = RichEditOleCallback::attach(m_doc)->GetNewStorage();
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    m_cur.insertImage(format);
}
