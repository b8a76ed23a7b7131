/*
 * Routes the groups that hold no body text: a control word switches the destination of its group,
 * and what follows in that group is gathered as fonts or colours, or is skipped. A font entry is
 * opened by its number, collects charset, code page and name bytes in reader members, and reaches
 * m_fonts only when finishFontEntry closes it. A colour collects its components the same way and
 * is stored by the semicolon that ends it. Storing either marks the character format dirty, since
 * formats refer to both tables by number.
 */
#include "RtfReader.h"

#include "RtfCodePage.h"
#include "RtfSyntax.h"

#include <algorithm>

// Destinations: the groups whose content is not body text (the font and colour tables, the
// Unicode alternative of {\\upr }) and those that are skipped whole.

using namespace RtfSyntax;

namespace {

// Destinations whose content is not shown.
constexpr std::string_view kSkipped[] = {"stylesheet",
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

} // namespace

// Because emplace keeps an entry that already exists, a word registered earlier under the same
// name keeps its handler.
void RtfReader::addDestinationWords(WordTable& table)
{
    table.emplace("fonttbl", [](RtfReader&, Group& g, const Word&) { g.dest = Dest::FontTable; });
    // The components start at zero and unset, so that values left by earlier words cannot leak
    // into the first colour.
    table.emplace("colortbl", [](RtfReader& r, Group& g, const Word&) {
        g.dest = Dest::ColorTable;
        r.m_colorSet = false;
        r.m_red = r.m_green = r.m_blue = 0;
    });
    // A fresh Picture brings back the defaults: scale 100, no data and no half-read byte.
    table.emplace("pict", [](RtfReader& r, Group& g, const Word&) {
        g.dest = Dest::Picture;
        r.m_pict = Picture();
    });
    // The old destination must be saved before it is overwritten, as the Unicode alternative
    // inside returns to it.
    table.emplace("upr", [](RtfReader&, Group& g, const Word&) {
        g.resume = g.dest;
        g.dest = Dest::Skip;
    });
    // The table may keep these names as keys because they view string literals, which live as long
    // as the program.
    for (std::string_view name : kSkipped)
        table.emplace(name, [](RtfReader&, Group& g, const Word&) { g.dest = Dest::Skip; });
}

void RtfReader::fontTableWord(std::string_view w, bool hasParam, int param)
{
    if (w == "f") {
        // An entry still open is stored first, so fonts that follow each other without groups of
        // their own are all kept.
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
        // A code page without a decoder becomes 0, which leaves the choice to the charset.
        m_fontCpg = RtfCodePage::decoderName(param) ? param : 0;
    } else if (w == "u" && m_fontOpen) {
        // Name bytes waiting from before the character are decoded first, to keep the name in
        // order.
        const int cp = m_fontCpg ? m_fontCpg : RtfCodePage::fromCharset(m_fontCharset, m_docCodePage);
        m_fontName += RtfCodePage::decode(m_fontBytes, cp);
        m_fontBytes.clear();
        // The parameter is a signed 16-bit number, so -3913 becomes 61623.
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
    // A full table takes no new numbers, but a number it already holds can still be redefined.
    if (m_fonts.size() >= kMaxTableEntries && !m_fonts.count(m_fontNumber))
        return;
    m_fonts[m_fontNumber] = Font{name, cp};
    m_charDirty = true;
}

void RtfReader::colorTableWord(std::string_view w, int param)
{
    if (w == "red" || w == "green" || w == "blue") {
        // Components stay within 0 to 255: 300 becomes 255 and -5 becomes 0.
        const int v = std::clamp(param, 0, 255);
        (w == "red" ? m_red : w == "green" ? m_green : m_blue) = v;
        m_colorSet = true;
    }
}

// A semicolon without components stores an invalid QColor, which still takes up an index: after a
// lone semicolon, the next colour has index 1.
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
