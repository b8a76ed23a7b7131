/*
 * Answers which screen sizes and communication modes a model allows and corrects sizes outside
 * those limits. Heights, modes and the list order come from the card-model catalogue, while the
 * widths come from the table here, which depends on height and colour type. A model added to the
 * catalogue therefore needs a width entry here as well: without one WidthLimit gives 0, and
 * ClampWidth would then set any width from 0 up to 0.
 */
#include "carddata/CardSizeLimits.h"

#include "carddata/CardModel.h"

#include <iterator>

namespace {

// One step of a width table: screens up to this height may be as wide as single (one colour) or
// dual (two colours).
struct tagRow
{
    int height, single, dual;
};

// Models that share the same steps. Rows must stand in rising height, since WidthLimit takes the
// first one that is tall enough.
struct tagLimits
{
    QList<int> models;
    QList<tagRow> rows;
};

const QList<tagLimits>& Tables()
{
    // Built on the first call and never changed afterwards, so the pointers that Find returns into
    // it stay valid.
    static const QList<tagLimits> tables = {
        {{0, 8, 14, 24, 25},
         {{16, 8192, 4096},
          {32, 4096, 2048},
          {48, 2720, 1360},
          {64, 2048, 1024},
          {80, 1632, 816},
          {96, 1360, 672},
          {112, 1168, 576},
          {128, 1024, 512}}},
        {{1},
         {{32, 1920, 960},
          {48, 1280, 640},
          {64, 960, 480},
          {80, 768, 384},
          {96, 640, 320},
          {112, 544, 272},
          {128, 480, 240}}},
        {{2, 16}, {{32, 1024, 800}, {48, 640, 512}, {64, 480, 384}}},
        {{3}, {{16, 512, 512}, {32, 256, 256}}},
        {{4}, {{32, 512, 512}}},
        {{5, 18},
         {{16, 4096, 2048},
          {32, 2560, 1280},
          {48, 1696, 848},
          {64, 1280, 640},
          {80, 1024, 512},
          {96, 832, 416},
          {112, 704, 352},
          {128, 640, 320}}},
        {{6, 19}, {{16, 4096, 2560}, {32, 2560, 1280}, {48, 1600, 800}, {64, 1280, 640}}},
        {{7, 20}, {{16, 1024, 1024}, {32, 512, 512}, {64, 512, 256}}},
        {{9, 22},
         {{16, 8192, 4096},
          {32, 4096, 2048},
          {48, 2720, 1360},
          {64, 2048, 1024},
          {80, 1632, 816},
          {96, 1360, 672},
          {112, 1168, 576},
          {128, 1024, 512},
          {144, 896, 448},
          {160, 816, 400},
          {192, 672, 336},
          {208, 624, 304},
          {240, 544, 272},
          {256, 512, 256}}},
        {{10, 23},
         {{32, 8192, 4096},
          {48, 5440, 2720},
          {64, 4096, 2048},
          {80, 3264, 1632},
          {96, 2720, 1360},
          {112, 2336, 1168},
          {128, 2048, 1024},
          {144, 1784, 896},
          {160, 1632, 816},
          {192, 1344, 672},
          {208, 1248, 624},
          {240, 1088, 544},
          {256, 1024, 512}}},
        {{11}, {{128, 4096, 4096}, {256, 2048, 2048}, {512, 1024, 1024}}},
        {{12}, {{128, 8192, 8192}, {256, 4096, 4096}}},
        {{13, 61}, {{128, 8192, 8192}, {256, 4096, 4096}, {512, 2048, 2048}}},
        {{15},
         {{16, 3328, 1664},
          {32, 1664, 832},
          {48, 1088, 544},
          {64, 832, 416},
          {80, 640, 320},
          {96, 544, 272},
          {112, 448, 224},
          {128, 416, 208}}},
        {{17}, {{16, 512, 512}, {32, 512, 256}}},
        {{21}, {{16, 512, 512}, {32, 512, 384}}},
        {{40}, {{16, 1536, 768}, {32, 1088, 544}, {48, 512, 256}, {64, 384, 192}}},
        {{41}, {{16, 2048, 1024}, {32, 1536, 768}, {48, 1024, 512}, {64, 768, 384}}},
        {{42}, {{16, 3200, 1600}, {32, 2048, 1024}, {48, 1536, 768}, {64, 1024, 512}}},
        {{43}, {{32, 4096, 2048}, {48, 3200, 1600}, {64, 2048, 1024}}},
        {{44},
         {{32, 4096, 2048},
          {48, 3200, 1600},
          {64, 2048, 1024},
          {80, 1664, 832},
          {96, 1536, 768},
          {128, 1024, 512}}},
        {{45},
         {{32, 4096, 2048},
          {48, 3200, 1600},
          {64, 2048, 1024},
          {80, 1664, 832},
          {96, 1536, 768},
          {176, 1024, 512},
          {192, 768, 384},
          {256, 512, 256}}},
        {{46},
         {{64, 4096, 2048},
          {96, 3200, 1600},
          {112, 2560, 1280},
          {128, 2048, 1024},
          {192, 1536, 768},
          {256, 1024, 512}}},
        {{50}, {{16, 640, 320}, {32, 384, 192}}},
        {{51}, {{16, 1024, 512}, {32, 768, 384}}},
        {{52},
         {{16, 2048, 1024},
          {32, 1600, 800},
          {48, 1024, 512},
          {64, 960, 480},
          {80, 768, 384},
          {96, 512, 256}}},
        {{60}, {{128, 4096, 4096}, {256, 2048, 2048}}},
    };
    return tables;
}

const tagLimits* Find(int model)
{
    for (const tagLimits& t : Tables()) {
        if (t.models.contains(model))
            return &t;
    }
    return nullptr;
}

} // namespace

bool CCardSizeLimits::IsListedModel(int model)
{
    return FindCardModel(model) != nullptr;
}

int CCardSizeLimits::SeriesOfModel(int model)
{
    if (!IsListedModel(model))
        return -1;
    // These bounds must agree with CardSeriesOfModel, which draws the same ranges.
    return model < 14 ? 0 : model < 40 ? 1 : 2;
}

int CCardSizeLimits::HeightLimit(int model)
{
    const tagCardModel* m = FindCardModel(model);
    return m ? m->nHeightLimit : 0;
}

int CCardSizeLimits::WidthLimit(int model, int height, int colorType)
{
    const tagLimits* t = Find(model);
    if (!t || t->rows.isEmpty())
        return 0;
    // Starting from the last row covers a height above all the bounds. For model 1, height 40
    // stops at the 48 row and gives 1280 for single colour or 640 for double.
    const tagRow* row = &t->rows.last();
    for (const tagRow& r : t->rows) {
        if (r.height >= height) {
            row = &r;
            break;
        }
    }
    // A colour type other than 1 is treated as single.
    return colorType == 1 ? row->dual : row->single;
}

bool CCardSizeLimits::ClampWidth(int model, int height, int width, int colorType, int& out)
{
    if (!IsListedModel(model))
        return false;
    // The smallest width in the tables is 192, so the limit of a listed model never falls below
    // the minimum of 32 used further down.
    const int limit = WidthLimit(model, height, colorType);
    // A width equal to the limit also returns true, with out holding the same value, so true does
    // not prove that the width was wrong.
    if (width >= limit) {
        out = limit;
        return true;
    }
    // Zero and negative widths end up here too and become 32.
    if (width <= 31) {
        out = 32;
        return true;
    }
    return false;
}

bool CCardSizeLimits::ClampHeight(int model, int height, int& out)
{
    if (!IsListedModel(model))
        return false;
    // Unlike the width test, a height equal to the limit is left alone and returns false.
    if (height > HeightLimit(model)) {
        out = HeightLimit(model);
        return true;
    }
    if (height <= 15) {
        out = 16;
        return true;
    }
    return false;
}

void CCardSizeLimits::ClampSize(int model, int colorType, int& width, int& height)
{
    int v = 0;
    // The height is settled first because the width limit is looked up by it. Model 3 in double
    // colour at 300 x 40 becomes 32 high, where the limit is 256, so the result is 256 x 32.
    if (ClampHeight(model, height, v))
        height = v;
    if (ClampWidth(model, height, width, colorType, v))
        width = v;
}

QList<int> CCardSizeLimits::ModelsOfSeries(int series)
{
    int count = 0;
    const tagCardModel* models = CardModels(&count);
    QList<int> out;
    for (int i = 0; i < count; ++i) {
        // Catalogue order is kept, and the index functions below depend on it: series 2 starts 50,
        // 51, 52, 40, so model 40 has index 3. Sorting this list would change what each index
        // means.
        if (SeriesOfModel(models[i].nModel) == series)
            out << models[i].nModel;
    }
    return out;
}

int CCardSizeLimits::IndexOfModel(int model)
{
    // An unlisted model has series -1, which matches no row; the list is then empty and indexOf
    // gives -1.
    return int(ModelsOfSeries(SeriesOfModel(model)).indexOf(model));
}

int CCardSizeLimits::ModelAtIndex(int series, int index)
{
    // value() returns its default, -1, for an index outside the list, negative ones included.
    return ModelsOfSeries(series).value(index, -1);
}

QList<int> CCardSizeLimits::CommModes(int model)
{
    const tagCardModel* m = FindCardModel(model);
    QList<int> out;
    // The test of m in the loop condition leaves the list empty for an unlisted model. A mask of
    // 0b0101 yields modes 0 and 2.
    for (int mode = 0; m && mode < 32; ++mode) {
        if (m->nCommModes & (1u << mode))
            out << mode;
    }
    return out;
}

bool CCardSizeLimits::IsCommModeFixed(int model)
{
    return CardModelHas(model, CARD_COMM_FIXED);
}
