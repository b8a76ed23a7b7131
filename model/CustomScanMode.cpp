/*
 * Checks the list indexes, turns them into board values and builds the rule as a flat list of
 * number pairs. The result is assembled in a local and copied to out only on Ok, so a refused
 * input leaves the caller's values unchanged.
 */
#include "model/CustomScanMode.h"

#include "model/ScanModeFile.h"

CCustomScanMode::Result CCustomScanMode::Compute(const tagCustomScanInput& in, tagScanModeValues& out)
{
    if (in.nHeightIndex < 0 || in.nHeightIndex > 2 || in.nScanRowsIndex < 0 || in.nScanRowsIndex > 3 ||
        in.nDataLinesIndex < 0 || in.nDataLinesIndex > 1)
        return BadInput;
    static const int kRows[] = {8, 4, 2, 1};
    const int s = kRows[in.nScanRowsIndex];
    const int r = (8 << in.nHeightIndex) / (in.nDataLinesIndex + 1);
    const int f = in.nRefoldIndex != 0 ? 32 : 16;
    const int p = in.nDriverIndex != 0 ? 16 : 8;
    if (f / p > 2)
        return RefoldDriver8;
    const int n = r / s;
    const int c = (f / p) * n;
    if (2 * c > CScanModeFile::kRuleValues)
        return RuleTooLong;
    tagScanModeValues v;
    v.nScanRows = s;
    v.nLineRows = r;
    v.nRefold = f;
    v.nDriverPoints = p;
    v.nRulePairs = c;
    const int m = in.bMirror ? 8 : 15;
    // With the default input s = 8, r = 16 and n = 2, giving the pairs (8, 15), (0, 15); f = 16
    // over p = 8 then adds (8, 7), (0, 7).
    for (int i = 0; i < n; ++i)
        v.rule << (in.nDirection == 1 ? s * i : r - s * (i + 1)) << m;
    if (f != p) {
        const int m2 = in.bMirror ? 0 : 7;
        for (int i = 0; i < n; ++i)
            v.rule << r - s * (i + 1) << m2;
    }
    out = v;
    return Ok;
}
