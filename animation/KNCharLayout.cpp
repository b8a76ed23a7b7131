/*
 * Cuts the text into code points, noting where each one ends, then lays the whole text out on a
 * single line and reads the cursor position at those ends. One shared layout lets neighbouring
 * characters shape each other.
 */
#include "KNCharLayout.h"

#include <QFontMetricsF>
#include <QTextLayout>

std::vector<KNCharPlace> LayOutChars(const QString& text, const CKNFont& font)
{
    std::vector<KNCharPlace> places;
    const qsizetype len = text.size();
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < len;) {
        // A surrogate pair stays together; a lone half counts as one character.
        const qsizetype step =
            (text[i].isHighSurrogate() && i + 1 < len && text[i + 1].isLowSurrogate()) ? 2 : 1;
        places.push_back({text.mid(i, step), 0});
        i += step;
        ends.push_back(i);
    }
    // With an unusable font the characters still come back, each with width 0.
    if (places.empty() || !font.IsUsable())
        return places;

    QTextLayout layout(text, font.Font());
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(int(len));
    layout.endLayout();
    const qsizetype covered = line.isValid() ? line.textStart() + line.textLength() : 0;
    QFontMetricsF fm(font.Font());
    for (size_t i = 0; i < places.size(); ++i) {
        const qsizetype end = ends[i];
        // An end beyond what the line took in, such as after a line separator, is measured
        // separately.
        places[i].prefixWidth =
            end <= covered ? line.cursorToX(int(end)) : fm.horizontalAdvance(text.left(end));
    }
    return places;
}
