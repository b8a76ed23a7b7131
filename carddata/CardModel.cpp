/*
 * Holds the fixed table of card models and answers questions about it by model number. Lookups
 * scan the table and hand out pointers into it, which stay valid for the whole run and must not be
 * freed. The large classic models also have tables of buffer sizes: GetSupportedSizes picks one
 * and FindSizeRow searches it for a screen. A model without such a table gives null, which
 * FindSizeRow accepts and answers with -1.
 */
#include "carddata/CardModel.h"

#include "platform/TextIds.h"

#include <iterator>

namespace {

// The communication lists of the models.
constexpr unsigned kSerialGprs = 0b0011;
constexpr unsigned kGprs = 0b0010;
// Bit n stands for mode n, so 0b0101 offers modes 0 and 2, serial and network.
constexpr unsigned kSerialNetwork = 0b0101;
constexpr unsigned kNetwork = 0b0100;
constexpr unsigned kAllModes = 0b1111;

using namespace TextId;

// model, name, series, memory, limit, wire code, programs, areas, tallest screen,
// communication modes, features, control-range text
const tagCardModel kModels[] = {
    {0, "QV-S", 0, 0x200000, 0x200000, 0, 8, 8, 128, kSerialGprs, 0, kControlRangeModel0},
    {1, "QV-S2", 0, 0x100000, 0x100000, 2, 3, 4, 128, kSerialGprs, CARD_NO_CLOCK, kControlRangeModel1},
    {2, "QV-S3", 0, 0x100000, 0x100000, 4, 3, 4, 64, kSerialGprs, 0, kControlRangeModel2},
    {3, "QV-T32", 0, 0x20000, 0x20000, 7, 3, 4, 32, kSerialGprs, CARD_NO_CLOCK, kControlRangeModel3},
    {4, "QV-T2", 0, 0x20000, 0x20000, 10, 3, 2, 32, kSerialGprs, CARD_NO_CLOCK | CARD_NO_COUNTDOWN,
     kControlRangeModel4},
    {5, "QV-U", 0, 0xAE000, 0xAE000, 8, 8, 8, 128, kSerialGprs, CARD_USB, kControlRangeModel5},
    {6, "QV-U2", 0, 0xAE000, 0xAE000, 9, 3, 4, 64, kSerialGprs, CARD_USB, kControlRangeModel6},
    {7, "QV-U3", 0, 0xAE000, 0xAE000, 14, 2, 2, 64, kSerialNetwork, CARD_USB | CARD_COMM_FIXED,
     kControlRangeModel7},
    {8, "QV-N", 0, 0x200000, 0x200000, 3, 8, 8, 128, kAllModes, 0, kControlRangeModel8},
    {9, "QV-M", 0, 0x200000, 0x200000, 5, 8, 8, 256, kAllModes, 0, kControlRangeModel9},
    {10, "QV-M2", 0, 0x200000, 0x200000, 13, 8, 8, 256, kAllModes, CARD_USB, kControlRangeModel10},
    {11, "QV-L", 0, 0x200000, 0x200000, 6, 16, 16, 512, kAllModes, CARD_SENSORS, kControlRangeModel11},
    {12, "QV-L1", 0, 0x400000, 0x400000, 12, 32, 32, 256, kSerialGprs, CARD_SENSORS | CARD_DYNAMIC,
     kControlRangeModel12},
    {13, "QV-L2", 0, 0x400000, 0x400000, 11, 32, 32, 512, kAllModes, CARD_SENSORS | CARD_DYNAMIC,
     kControlRangeModel13},
    {14, "QV-k5S", 1, 0x1A8000, 0x1A8000, 15, 32, 8, 128, kSerialGprs, 0, kControlRangeModel14},
    {15, "QV-k5S2", 1, 0xAE000, 0xAE000, 16, 32, 8, 128, kSerialGprs, CARD_NO_CLOCK, kControlRangeModel15},
    {16, "QV-k5S3", 1, 0xAE000, 0xAE000, 17, 32, 8, 64, kSerialGprs, 0, kControlRangeModel16},
    {17, "QV-k5T2", 1, 0x10000, 0x20000, 18, 32, 4, 32, kSerialGprs, CARD_NO_CLOCK, kControlRangeModel17},
    {18, "QV-k5U", 1, 0xAE000, 0xAE000, 19, 32, 8, 128, kSerialGprs, CARD_USB, kControlRangeModel18},
    {19, "QV-k5U2", 1, 0xAE000, 0xAE000, 20, 32, 8, 64, kSerialGprs, CARD_USB, kControlRangeModel19},
    {20, "QV-k5U3", 1, 0xAE000, 0xAE000, 21, 32, 8, 64, kSerialNetwork, CARD_USB | CARD_COMM_FIXED,
     kControlRangeModel20},
    {21, "QV-k5U4", 1, 0xAE000, 0xAE000, 26, 8, 8, 32, kSerialNetwork, CARD_USB | CARD_COMM_FIXED,
     kControlRangeK5U4},
    {22, "QV-k5M", 1, 0x1A8000, 0x1A8000, 22, 32, 8, 256, kAllModes, CARD_USB, kControlRangeModel22},
    {23, "QV-k5M2", 1, 0x1A8000, 0x1A8000, 23, 32, 8, 256, kAllModes, CARD_USB, kControlRangeModel23},
    {24, "QV-k5WIFI", 1, 0x1A8000, 0x1A8000, 24, 32, 8, 128, kNetwork, 0, kControlRangeModel24},
    {25, "QV-k5GPRS", 1, 0x1A8000, 0x1A8000, 25, 32, 8, 128, kGprs, 0, kControlRangeModel25},
    {50, "QV-k6E1", 2, 0x100000, -1, 50, 32, 8, 32, kAllModes, CARD_USB, kControlRangeModel50},
    {51, "QV-k6E2", 2, 0x100000, -1, 51, 32, 8, 32, kAllModes, CARD_USB, kControlRangeModel51},
    {52, "QV-k6E3", 2, 0x100000, -1, 52, 32, 8, 96, kAllModes, CARD_USB, kControlRangeModel52},
    {40, "QV-k6V1", 2, 0x100000, -1, 40, 32, 8, 64, kAllModes, CARD_USB, kControlRangeModel40},
    {41, "QV-k6V2", 2, 0x100000, -1, 41, 32, 8, 64, kAllModes, CARD_USB, kControlRangeModel41},
    {42, "QV-k6V3", 2, 0x100000, -1, 42, 32, 8, 64, kAllModes, CARD_USB, kControlRangeModel42},
    {43, "QV-k6V4", 2, 0x100000, -1, 43, 32, 8, 64, kAllModes, CARD_USB, kControlRangeModel43},
    {44, "QV-k6V5", 2, 0x200000, -1, 44, 32, 8, 128, kAllModes, CARD_USB, kControlRangeModel44},
    {45, "QV-k6V6", 2, 0x200000, -1, 45, 32, 8, 256, kAllModes, CARD_USB, kControlRangeModel45},
    {46, "QV-k6V7", 2, 0x200000, -1, 46, 32, 8, 256, kAllModes, CARD_USB, kControlRangeModel46},
    {60, "QV-k6N1", 2, 0x400000, -1, 60, 32, 8, 256, kAllModes, CARD_USB, kControlRangeModel60},
    {61, "QV-k6N2", 2, 0x400000, -1, 61, 32, 8, 512, kAllModes, CARD_USB, kControlRangeModel61},
};

// Each size table has exactly four rows, the number FindSizeRow counts on. Going down a table,
// widths never grow and heights never shrink; the search relies on that order. Rows 2 and 3 are
// alike here, and a screen that fits both gets row 3, because the search starts from the end.
const tagSizeRow kSizes11[4] = {{0, 4096, 128}, {1, 2048, 256}, {2, 1024, 512}, {3, 1024, 512}};
const tagSizeRow kSizes13[4] = {{0, 8192, 128}, {1, 4096, 256}, {2, 2048, 512}, {3, 1024, 512}};
const tagSizeRow kSizes12[4] = {{0, 8192, 128}, {1, 4096, 256}, {2, 2048, 256}, {3, 1024, 256}};
const tagSizeRow kSizes12Tall[4] = {{0, 8192, 128}, {1, 4096, 256}, {2, 2048, 512}, {3, 1024, 512}};

} // namespace

const tagCardModel* FindCardModel(int model)
{
    // Model numbers have gaps and are not in rising order (25 is followed by 50, and 52 by 40), so
    // a number cannot serve as an index into the table.
    for (const tagCardModel& m : kModels) {
        if (m.nModel == model)
            return &m;
    }
    return nullptr;
}

const tagCardModel* CardModels(int* count)
{
    // A caller that needs just the first row may pass null for the count.
    if (count)
        *count = int(std::size(kModels));
    return kModels;
}

bool CardModelHas(int model, unsigned feature)
{
    const tagCardModel* m = FindCardModel(model);
    // If several feature bits are passed together, one match is enough for true; this does not
    // test that the model has them all.
    return m && (m->nFeatures & feature) != 0;
}

bool IsCompilableScreen(int width, int height, int colorType)
{
    // Both maxima are allowed themselves: 8192 x 1024 passes, while a width of 8193 or a height of
    // 0 does not.
    return width > 0 && width <= kMaxScreenWidth && height > 0 && height <= kMaxScreenHeight &&
           (colorType == 0 || colorType == 1);
}

int CardSeriesOfModel(int model)
{
    // Goes by number range alone and does not check the catalogue, so an unlisted number gets a
    // series too: 30 counts as k5 and -1 as classic. CCardSizeLimits::SeriesOfModel returns -1 for
    // those.
    if (model < 14)
        return CARD_SERIES_CLASSIC;
    if (model < 40)
        return CARD_SERIES_K5;
    return CARD_SERIES_K6;
}

const tagSizeRow* GetSupportedSizes(int model, int moduleType)
{
    switch (model) {
    case 11: return kSizes11;
    case 13: return kSizes13;
    case 12: return (moduleType == 2 || moduleType == 3) ? kSizes12Tall : kSizes12; // types above 4 as 0
    default: return nullptr;
    }
}

int FindSizeRow(const tagSizeRow* rows, int width, int height)
{
    if (!rows)
        return -1;
    // Because heights never shrink, every row from k on is tall enough, and the second loop has to
    // check widths only.
    int k = 0;
    while (k < 4 && rows[k].nHeight < height)
        ++k;
    // No row is tall enough, as with a height of 600 in a table that ends at 512.
    if (k == 4)
        return -1;
    // Scanning from the end finds the narrowest fit first. For 1500 x 200 on model 13, k is 1 (256
    // lines); row 3 is too narrow at 1024, and row 2 is returned with 2048.
    for (int j = 3; j >= k; --j) {
        if (rows[j].nWidth >= width)
            return j;
    }
    return -1;
}
