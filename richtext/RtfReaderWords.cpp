#include "RtfReader.h"

#include "RtfCodePage.h"
#include "RtfSyntax.h"

#include <algorithm>

// Control words: what every destination does first (\uc, \ud, skipping), then the word looked
// up in the tables of the text destination, which each concern fills with its own words.

using namespace RtfSyntax;

namespace {

bool isUnderlineWord(std::string_view w)
{
    return w.size() >= 2 && w.substr(0, 2) == "ul" && w != "ulc" && w != "ulnone";
}

} // namespace

const RtfReader::WordTable& RtfReader::textWords()
{
    // Built once, at the first call. emplace() keeps an existing entry, so if two functions add
    // the same word, the earlier call wins.
    static const WordTable table = [] {
        WordTable t;
        addDestinationWords(t);
        addDocumentWords(t);
        addParagraphWords(t);
        addTableWords(t);
        return t;
    }();
    return table;
}

void RtfReader::addDocumentWords(WordTable& table)
{
    table.emplace("ansi", [](RtfReader& r, Group&, const Word&) { r.m_docCodePage = 1252; });
    table.emplace("mac", [](RtfReader& r, Group&, const Word&) { r.m_docCodePage = 10000; });
    table.emplace("pc", [](RtfReader& r, Group&, const Word&) { r.m_docCodePage = 437; });
    table.emplace("pca", [](RtfReader& r, Group&, const Word&) { r.m_docCodePage = 850; });
    table.emplace("ansicpg", [](RtfReader& r, Group&, const Word& w) {
        // A code page without a decoder is ignored and the one set before stays.
        if (RtfCodePage::decoderName(w.param))
            r.m_docCodePage = w.param;
    });
    table.emplace("deff", [](RtfReader& r, Group&, const Word& w) { r.m_deff = w.param; });
    table.emplace("u", [](RtfReader& r, Group& g, const Word& w) {
        const int code = w.param < 0 ? w.param + 65536 : w.param;
        r.insertChar(char16_t(code & 0xFFFF));
        r.m_ucSkip = g.uc;
    });
    // Special characters.
    struct Special
    {
        std::string_view word;
        char16_t ch;
    };
    // Static, because the handlers capture nothing and find their character again by name at run
    // time.
    static constexpr Special kSpecial[] = {
        {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
        {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},
        {"tab", 0x0009},       {"line", 0x2028},      {"lbr", 0x2028},     {"nestcell", 0x0009},
    };
    for (const Special& s : kSpecial) {
        table.emplace(s.word, [](RtfReader& r, Group&, const Word& w) {
            for (const Special& e : kSpecial) {
                if (e.word == w.name)
                    r.insertChar(e.ch);
            }
        });
    }
}

void RtfReader::addParagraphWords(WordTable& table)
{
    // This clears the table flag too, so \intbl has to follow each \pard inside a table.
    table.emplace("pard", [](RtfReader&, Group& g, const Word&) { g.para = ParaState(); });
    table.emplace("ql", [](RtfReader&, Group& g, const Word&) { g.para.align = 0; });
    table.emplace("qc", [](RtfReader&, Group& g, const Word&) { g.para.align = 1; });
    table.emplace("qr", [](RtfReader&, Group& g, const Word&) { g.para.align = 2; });
    table.emplace("qj", [](RtfReader&, Group& g, const Word&) { g.para.align = 3; });
    table.emplace("qd", [](RtfReader&, Group& g, const Word&) { g.para.align = 3; });
    for (std::string_view name : {"li", "lin"})
        table.emplace(name, [](RtfReader&, Group& g, const Word& w) { g.para.li = clampTwips(w.param); });
    for (std::string_view name : {"ri", "rin"})
        table.emplace(name, [](RtfReader&, Group& g, const Word& w) { g.para.ri = clampTwips(w.param); });
    table.emplace("fi", [](RtfReader&, Group& g, const Word& w) { g.para.fi = clampTwips(w.param); });
    // Space before and after cannot be negative, unlike the indents and the line spacing, whose
    // sign is kept.
    table.emplace("sb",
                  [](RtfReader&, Group& g, const Word& w) { g.para.sb = std::clamp(w.param, 0, kMaxTwips); });
    table.emplace("sa",
                  [](RtfReader&, Group& g, const Word& w) { g.para.sa = std::clamp(w.param, 0, kMaxTwips); });
    table.emplace("sl", [](RtfReader&, Group& g, const Word& w) { g.para.sl = clampTwips(w.param); });
    table.emplace("slmult", [](RtfReader&, Group& g, const Word& w) { g.para.slmult = w.param; });
    for (std::string_view name : {"par", "sect", "page", "nestrow"})
        table.emplace(name, [](RtfReader& r, Group&, const Word&) { r.paragraph(); });
}

// Returns false for an unknown word and leaves the format alone. A switch is on when it stands
// bare or with any number but 0, so \b and \b1 turn bold on and \b0 turns it off.
bool RtfReader::applyCharacterWord(CharState& chr, std::string_view w, bool hasParam, int param)
{
    using Handler = void (*)(CharState & chr, bool on, int param, bool hasParam);
    // \fs counts half points: without a number it is 24, or 12 points, and the limits are 1 and
    // 1638 points.
    static const std::unordered_map<std::string_view, Handler> kWords = {
        {"plain", [](CharState& c, bool, int, bool) { c = CharState(); }},
        {"f", [](CharState& c, bool, int p, bool) { c.font = p; }},
        {"fs", [](CharState& c, bool, int p, bool has) { c.halfPoints = has ? std::clamp(p, 2, 3276) : 24; }},
        {"b", [](CharState& c, bool on, int, bool) { c.bold = on; }},
        {"i", [](CharState& c, bool on, int, bool) { c.italic = on; }},
        {"strike", [](CharState& c, bool on, int, bool) { c.strike = on; }},
        {"striked", [](CharState& c, bool on, int, bool) { c.strike = on; }},
        {"ulnone", [](CharState& c, bool, int, bool) { c.underline = false; }},
        {"v", [](CharState& c, bool on, int, bool) { c.hidden = on; }},
        {"cf", [](CharState& c, bool, int p, bool) { c.fg = p; }},
        {"cb", [](CharState& c, bool, int p, bool) { c.bg = p; }},
        {"highlight", [](CharState& c, bool, int p, bool) { c.bg = p; }},
        {"chcbpat", [](CharState& c, bool, int p, bool) { c.bg = p; }},
        {"expnd",
         [](CharState& c, bool, int p, bool) {
             // A quarter point is 5 twips, so 4 gives 20. The product is made in 64 bits because a
             // large parameter would overflow an int.
             c.spacingTw = clampTwips(int(std::clamp<qint64>(qint64(p) * 5, INT_MIN, INT_MAX)));
         }},
        {"expndtw", [](CharState& c, bool, int p, bool) { c.spacingTw = clampTwips(p); }},
        {"super", [](CharState& c, bool, int, bool) { c.vAlign = 1; }},
        {"sub", [](CharState& c, bool, int, bool) { c.vAlign = 2; }},
        {"nosupersub", [](CharState& c, bool, int, bool) { c.vAlign = 0; }},
    };
    const bool on = !hasParam || param != 0;
    if (auto it = kWords.find(w); it != kWords.end()) {
        it->second(chr, on, param, hasParam);
        return true;
    }
    if (isUnderlineWord(w)) {
        chr.underline = on;
        return true;
    }
    return false;
}

void RtfReader::controlWord(std::string_view w, bool hasParam, int param)
{
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    const bool star = m_star;
    // Cleared before the returns below, so that \* reaches only the word right after it.
    m_star = false;
    Group& g = top();

    // Comes before the Skip test, since it is what takes a group out of Skip.
    if (w == "ud") { // the Unicode half of {\upr }
        g.dest = g.resume;
        return;
    }
    if (g.dest == Dest::Skip)
        return;
    // A starred group is skipped even if its word is known; only \shppict is read. The text before
    // it is flushed first.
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
    case Dest::ColorTable: colorTableWord(w, param); return;
    case Dest::Picture: pictureWord(w, hasParam, param); return;
    case Dest::Skip: return;
    case Dest::Text: break;
    }

    flushText();
    const WordTable& words = textWords();
    if (auto it = words.find(w); it != words.end())
        it->second(*this, g, Word{w, hasParam, param});
    else if (applyCharacterWord(g.chr, w, hasParam, param))
        m_charDirty = true;
}
