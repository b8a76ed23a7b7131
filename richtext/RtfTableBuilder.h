#pragma once

#include <QByteArray>

#include <cstdint>

// Builds the RTF of an empty bordered table for RtfInsertTable: rows of cells whose right
// edges come from the table width and the column widths, in twips (15 per pixel).
class RtfTableBuilder
{
public:
    static constexpr int kMaxRows = 1000;
    static constexpr int kMaxColumns = 64;

    // The RTF text, or an empty array when the arguments are refused. tableWidthTw is the
    // table width in twips, 0 to INT32_MAX; widths holds cols widths unless the mode is 0.
    static QByteArray Build(int rows, int cols, qint64 tableWidthTw, const int32_t* widths, int mode);
};
