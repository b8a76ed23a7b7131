/*
 * Checks the table's measurements and writes the RTF of its empty rows. Build() first turns the
 * widths into one twip value per column, by equal shares, pixels or percentages, and then repeats
 * the same row definition and empty cells for each row. Refused arguments give an empty array
 * before any text is made.
 */
#include "RtfTableBuilder.h"

#include "ScrivaneCodes.h"

#include <climits>
#include <vector>

QByteArray RtfTableBuilder::Build(int rows, int cols, qint64 tableWidthTw, const int32_t* widths, int mode)
{
    if (rows < 1 || cols < 1 || rows > kMaxRows || cols > kMaxColumns)
        return {};
    if (mode != ScrivaneCodes::kWidthEqual && mode != ScrivaneCodes::kWidthPixels &&
        mode != ScrivaneCodes::kWidthPercent)
        return {};
    if (mode != ScrivaneCodes::kWidthEqual && !widths)
        return {};
    // A width beyond 32-bit twips is no table a document can show, and its percentages would
    // overflow the arithmetic below.
    if (tableWidthTw < 0 || tableWidthTw > INT32_MAX)
        return {};

    const qint64 w = tableWidthTw;
    std::vector<qint64> columns(size_t(cols), 0);
    if (mode == ScrivaneCodes::kWidthEqual) {
        // The remainder is dropped: 1000 twips over 3 columns gives 333 each and a last edge of
        // 999.
        for (qint64& c : columns)
            c = w / cols;
    } else {
        qint64 given = 0;
        int automatic = 0;
        for (int i = 0; i < cols; ++i) {
            // Zero or less marks an automatic column, which is filled in once the others are
            // known.
            if (widths[i] <= 0) {
                ++automatic;
                continue;
            }
            // 20 pixels make 300 twips, and 25 percent of 9000 twips makes 2250.
            columns[size_t(i)] =
                mode == ScrivaneCodes::kWidthPixels ? qint64(widths[i]) * 15 : qint64(widths[i]) * w / 100;
            given += columns[size_t(i)];
        }
        if (automatic > 0) {
            // With 9000 twips, one column of 3000 and two automatic ones, each of the two gets
            // 3000.
            const qint64 share = (w - given) / automatic;
            for (int i = 0; i < cols; ++i) {
                if (widths[i] <= 0)
                    columns[size_t(i)] = share;
            }
        }
    }

    QByteArray rtf = "{\\rtf1";
    rtf += "\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New "
           "Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1";
    for (int r = 0; r < rows; ++r) {
        rtf += "\\trowd\\trgaph108\\trleft8\\trbrdrl\\brdrs\\brdrw10 \\trbrdrt\\brdrs\\brdrw10 "
               "\\trbrdrr\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 "
               "\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3";
        qint64 edge = 0;
        for (int c = 0; c < cols; ++c) {
            // \cellx takes the right edge and not a width, so the widths are summed: two columns
            // of 3000 give 3000 and 6000.
            edge += columns[size_t(c)];
            rtf += "\\clbrdrl\\brdrw10\\brdrs\\clbrdrt\\brdrw10\\brdrs\\clbrdrr\\brdrw10\\brdrs\\clbrdrb\\brd"
                   "rw10"
                   "\\brdrs\\cellx";
            rtf += QByteArray::number(edge);
        }
        rtf += "\\pard\\intbl";
        for (int c = 0; c < cols; ++c)
            rtf += "\\cell";
        rtf += "\\row";
    }
    rtf += "\\par}";
    return rtf;
}
