#pragma once

#include "model/ScanModeGenerator.h"

// The custom scan-mode computation: from a description of a unit board (module height, scan
// rows, data lines, direction, row-driver points, re-fold) the five scan values and the rule.
struct tagCustomScanInput
{
    int nHeightIndex = 1;    // module height 8, 16, 32
    int nScanRowsIndex = 0;  // 8, 4, 2 rows per scan, static (1)
    int nDataLinesIndex = 0; // one or two data lines
    int nDirection = 0;      // 0 down snake, 1 up snake
    int nDriverIndex = 0;    // row drivers of 8 or 16 points
    int nRefoldIndex = 0;    // period of 16, or 32 columns
    bool bMirror = false;
};

class CCustomScanMode
{
public:
    enum Result
    {
        Ok = 0,
        RuleTooLong,   // more than 32 rule values
        RefoldDriver8, // a 32-column period over 8-point drivers: the pairs cannot describe it
        BadInput,      // an index outside its list
    };

    // S = 8, 4, 2, 1; R = height / lines; F = 32 or 16; P = 16 or 8; C = (F / P) x (R / S).
    // Pairs, N = R / S: up snake (S x i, M), down snake (R - S x (i + 1), M), M = 8 mirrored,
    // else 15; a doubled period adds N pairs (R - S x (i + 1), M2), M2 = 0 mirrored, else 7.
    static Result Compute(const tagCustomScanInput& in, tagScanModeValues& out);
};
