#pragma once

// A cell's coordinates in a grid; (-1, -1) is no cell.
class CCellID
{
public:
    explicit CCellID(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}

    // Both coordinates set; whether the cell lies inside a grid is the grid's IsValid.
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CCellID& other) const { return !(*this == other); }

    int row;
    int col;
};
