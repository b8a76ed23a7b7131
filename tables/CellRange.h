/*
 * Describes a block of cells by its inclusive bounds and tests membership, size and overlap; the
 * constructor stores the bounds unchecked and unsorted, so IsValid is what tells a usable range
 * from an empty or reversed one.
 */
#pragma once

#include "tables/CellID.h"

// A rectangular range of cells, bounds inclusive; -1 in every field is no range.
class CCellRange
{
public:
    explicit CCellRange(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1)
        : minRow(nMinRow), minCol(nMinCol), maxRow(nMaxRow), maxCol(nMaxCol)
    {}

    bool IsValid() const
    {
        return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && maxRow >= minRow &&
               maxCol >= minCol;
    }
    // Compares the bounds only, without asking IsValid: the default range therefore contains the
    // cell (-1, -1).
    bool InRange(int row, int col) const
    {
        return minRow <= row && row <= maxRow && minCol <= col && col <= maxCol;
    }
    bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
    // Cells in the range; 0 for an invalid one.
    long long Count() const
    {
        // The cast comes before the multiplication, so a large product does not overflow int. Rows
        // 2 to 4 and columns 1 to 2 give 3 * 2 = 6.
        return IsValid() ? (long long)(maxRow - minRow + 1) * (maxCol - minCol + 1) : 0;
    }
    bool Intersects(const CCellRange& o) const
    {
        // Bounds are inclusive, so rows 0 to 2 and 2 to 5 overlap in row 2, provided the columns
        // overlap too.
        return IsValid() && o.IsValid() && minRow <= o.maxRow && o.minRow <= maxRow && minCol <= o.maxCol &&
               o.minCol <= maxCol;
    }
    CCellID GetTopLeft() const { return CCellID(minRow, minCol); }
    bool operator==(const CCellRange& o) const
    {
        return minRow == o.minRow && minCol == o.minCol && maxRow == o.maxRow && maxCol == o.maxCol;
    }
    bool operator!=(const CCellRange& o) const { return !(*this == o); }

    int minRow;
    int minCol;
    int maxRow;
    int maxCol;
};
