// Geometry and helper cases of the area base, and the card-model catalogue.
#include "carddata/CardModel.h"
#include "carddata/LedPixelPacker.h"
#include "common/RecordingNotifier.h"
#include "model/AreaGeometry.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

namespace {

// Gives each case its own screen holding one program, so nothing set for one row reaches the next.
// Tests change the public screen and program directly after construction, for settings that the
// constructor does not take.
struct Screen
{
    // The size given here is only a starting value; the constructor replaces it with the size of
    // the case.
    CLedScreenObj screen{QStringLiteral("s"), 480, 64};
    CLedProgramObj* program;
    // The program is added last, so it is created on a screen that already has its model, size and
    // module type.
    Screen(int model, int width, int height, int moduleType = 0)
    {
        screen.SetCardModel(model);
        screen.m_nWidth = width;
        screen.m_nHeight = height;
        screen.m_nModuleType = moduleType;
        program = screen.AddNewProgram();
    }
    // Adds the area at the head of the program's list and returns the same pointer, so a test can
    // go on changing it. The model must be set before, because the area takes the screen's series.
    // m_pProgram is left to the caller.
    CLedTextObj* AddText(int x, int y, int w, int h)
    {
        auto* area = new CLedTextObj("t", screen.m_nCardSeries);
        area->m_nX = x;
        area->m_nY = y;
        area->m_nWidth = w;
        area->m_nHeight = h;
        program->m_areas.AddHead(area);
        return area;
    }
};

} // namespace

// FitToScreen changes the area in place and returns the border thickness it allowed for, so one
// call per row gives all five expected values.
TEST(AreaGeometry, FitToScreen)
{
    struct Case
    {
        // Otherwise the index put into m_nIndexSingle. Row 22 stands for a border 8 thick, row 0
        // for one 1 thick.
        int borderRow; // -1: the program has no border
        int x, y, w, h;
        // The rectangle expected after the call, then et, the expected return value.
        int ex, ey, ew, eh, et;
    };
    // With a border of 8 on 480x64 the free space runs from 8 to 472 and from 8 to 56. An area of
    // 64x16 at 470,50 therefore ends up at 472 - 64 = 408 and 56 - 16 = 40, with its size
    // unchanged.
    const Case cases[] = {
        {-1, 0, 0, 64, 16, 0, 0, 64, 16, 0},       // a new text area
        {22, 0, 0, 64, 16, 8, 8, 64, 16, 8},       // program border of thickness 8
        {-1, 0, 0, 600, 16, 0, 0, 480, 16, 0},     // too wide
        {22, 0, 0, 600, 100, 8, 8, 464, 48, 8},    // too wide and too high inside a border
        {-1, 470, 0, 64, 16, 416, 0, 64, 16, 0},   // moves back inside
        {22, 470, 50, 64, 16, 408, 40, 64, 16, 8}, // inside the border
        {0, -5, -3, 32, 16, 1, 1, 32, 16, 1},      // left of the border
    };
    for (const Case& c : cases) {
        Screen s(16, 480, 64);
        if (c.borderRow >= 0) {
            s.program->m_border.m_bShow = 1;
            s.program->m_border.m_nIndexSingle = c.borderRow;
        }
        CLedTextObj* area = s.AddText(c.x, c.y, c.w, c.h);
        // Ties the area to the program whose border was just set; AddText fills in only the
        // position, the size and the list.
        area->m_pProgram = s.program;
        EXPECT_EQ(area->FitToScreen(), c.et);
        EXPECT_EQ(area->m_nX, c.ex) << c.x;
        EXPECT_EQ(area->m_nY, c.ey) << c.y;
        EXPECT_EQ(area->m_nWidth, c.ew);
        EXPECT_EQ(area->m_nHeight, c.eh);
    }
}

// Sends every row through ClampSpan and Held, and rows with a positive length through CutWithin
// too. A change to the rule in one of them alone fails here.
TEST(AreaGeometry, OneRuleForEveryUser)
{
    // The length first (0 or less: 16; at most the screen less twice the border), then the
    // start (from the border to the last start that keeps the span inside).
    struct Case
    {
        int pos, length, extent, border;
        int ePos, eLength;
    };
    // For -500, 1000 in 480 with border 4, the length drops to 480 - 8 = 472, which leaves 4 as
    // the only possible start. For 3, 20 in 10 with border 8, the border counts as 5, half the
    // side, so the length is 0 and the start 5.
    const Case cases[] = {
        {10, 64, 480, 0, 10, 64},     // inside: unchanged
        {10, 0, 480, 0, 10, 16},      // no width: the default
        {10, -40, 480, 0, 10, 16},    // a negative width too
        {0, 600, 480, 0, 0, 480},     // wider than the screen: the screen
        {0, 600, 480, 8, 8, 464},     // ... less twice the program border
        {400, 200, 480, 0, 280, 200}, // past the right edge: moved back, not cut
        {-5, 64, 480, 0, 0, 64},      // left of the screen
        {-5, 64, 480, 4, 4, 64},      // left of the border
        {-500, 1000, 480, 4, 4, 472}, // wider and off the left: never left of the border
        {470, 64, 64, 7, 7, 50},      // a short side
        {3, 20, 10, 8, 5, 0},         // a border thicker than half the side: no room
        {5, 16, 0, 0, 0, 0},          // no screen side
    };
    for (const Case& c : cases) {
        // ClampSpan works on these copies; the row's own values are needed again for the other two
        // functions.
        int pos = c.pos, length = c.length;
        CAreaGeometry::ClampSpan(pos, length, c.extent, c.border);
        EXPECT_EQ(pos, c.ePos) << c.pos << "/" << c.length << " in " << c.extent << " less " << c.border;
        EXPECT_EQ(length, c.eLength) << c.pos << "/" << c.length << " in " << c.extent << " less "
                                     << c.border;
        // The same rule for the compiled rectangle and the surface's drag.
        EXPECT_EQ(CAreaGeometry::Held(c.pos, 0, c.length, 16, c.extent, 64, c.border).x(), pos);
        // CutWithin takes two edges instead of a start and a length, the second one being start
        // plus length: 400 and 200 go in as 400 and 600 and must come back as 280 and 480.
        int first = c.pos, last = c.pos + c.length;
        // A length of 0 or less has no usable edges: -40 would put the last edge before the first,
        // and the default of 16 could not be told from them.
        if (c.length > 0) {
            // The limits are the border and the side less the border, with the border held to half
            // the side so that they cannot cross. Raising a negative side to 0 first keeps the
            // upper bound of std::clamp from falling below its lower one, which is undefined.
            CAreaGeometry::CutWithin(first, last, std::clamp(c.border, 0, std::max(c.extent, 0) / 2),
                                     std::max(c.extent, 0) -
                                         std::clamp(c.border, 0, std::max(c.extent, 0) / 2));
            EXPECT_EQ(first, pos);
            EXPECT_EQ(last - first, length);
        }
    }
}

// Where a shift is expected, the screen's right edge falls on the right edge of a buffer 1024,
// 2048 or 4096 wide, so the result is x - width + buffer width.
TEST(AreaGeometry, GetCardX)
{
    struct Case
    {
        int model, moduleType, width, height, x, expected;
    };
    // Model 12 at 1500x200 uses 2048, so x 5 becomes 5 - 1500 + 2048 = 553, for module type 2 as
    // for 0. Model 11 moves from 1024 to 4096 when the width grows from 256 to 3000.
    const Case cases[] = {
        {13, 0, 256, 64, 10, 10 - 256 + 1024},
        {12, 0, 1500, 200, 5, 5 - 1500 + 2048},
        {12, 2, 1500, 200, 5, 5 - 1500 + 2048},
        {11, 0, 256, 100, 3, 3 - 256 + 1024},
        {11, 0, 3000, 100, 0, 0 - 3000 + 4096},
        {11, 0, 100, 600, 7, 7},  // higher than every buffer: x unchanged
        {13, 0, 9000, 100, 7, 7}, // wider than every buffer
        {0, 0, 256, 64, 10, 10},  // other models: unchanged
        {16, 0, 256, 64, 10, 10},
    };
    for (const Case& c : cases) {
        Screen s(c.model, c.width, c.height, c.moduleType);
        CLedTextObj* area = s.AddText(c.x, 0, 16, 16);
        area->m_pProgram = s.program;
        EXPECT_EQ(area->GetCardX(), c.expected) << "model " << c.model << " " << c.width << "x" << c.height;
    }
}

TEST(AreaHelpers, ColorToCode)
{
    // A COLORREF holds red in its lowest byte, so 0x0000FF is red and 0x00FFFF yellow. Black has
    // its own code 3, while grey and blue share code 0 with red.
    const std::pair<COLORREF, int> cases[] = {{0x000000, 3}, {0x00FF00, 1}, {0x00FFFF, 2},
                                              {0x0000FF, 0}, {0x808080, 0}, {0xFF0000, 0}};
    for (auto [color, code] : cases)
        EXPECT_EQ(CLedAreaObj::ColorToCode(color), code) << std::hex << color;
}

TEST(AreaHelpers, IsContinuousMove)
{
    struct Case
    {
        int effect, series;
        bool expected;
    };
    // The same effect number can differ by series: 2 is continuous on series 1 but not on 0, and 6
    // the other way round. Negative and extreme numbers must give false, not reach outside a table
    // or overflow.
    const Case cases[] = {{2, 1, true},   {2, 0, false},          {6, 0, true},        {6, 1, false},
                          {3, 0, true},   {5, 2, true},           {1, 0, false},       {1, 1, false},
                          {-1, 0, false}, {0x7FFFFFFF, 1, false}, {INT_MIN, 0, false}, {INT_MIN, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CLedAreaObj::IsContinuousMove(c.effect, c.series), c.expected)
            << c.effect << "/" << c.series;
}

TEST(AreaHelpers, SplitPlanes)
{
    // The even bits of the input gather in the low byte and the odd bits in the high byte, then
    // all are inverted. 0x0002 has only odd bit 1 set, giving 0x0100 and inverted 0xFEFF.
    const std::pair<uint16_t, uint16_t> cases[] = {{0x0000, 0xFFFF}, {0x0003, 0xFEFE}, {0x5555, 0xFF00},
                                                   {0xAAAA, 0x00FF}, {0xFFFF, 0x0000}, {0x0002, 0xFEFF},
                                                   {0xC000, 0x7F7F}};
    for (auto [in, out] : cases)
        EXPECT_EQ(CLedPixelPacker::SplitPlanes(in), out) << std::hex << in;
}

TEST(CardModels, CatalogueForEveryModel)
{
    struct Row
    {
        int model;
        const char* name;
        // memoryKb is in kilobytes, limit in bytes, with -1 for no limit. wire is the number
        // GetCardTypeCode returns, which often differs from the model: model 1 has 2.
        int series, memoryKb, limit, wire, programs, areas;
    };
    // The limit usually equals the memory, as 696 * 1024 = 0xAE000, but model 17 has 64 KB and a
    // limit of 0x20000, which is 128 KB. The two columns must be kept separately.
    const Row rows[] = {
        {0, "QV-S", 0, 2048, 0x200000, 0, 8, 8},         {1, "QV-S2", 0, 1024, 0x100000, 2, 3, 4},
        {2, "QV-S3", 0, 1024, 0x100000, 4, 3, 4},        {3, "QV-T32", 0, 128, 0x20000, 7, 3, 4},
        {4, "QV-T2", 0, 128, 0x20000, 10, 3, 2},         {5, "QV-U", 0, 696, 0xAE000, 8, 8, 8},
        {6, "QV-U2", 0, 696, 0xAE000, 9, 3, 4},          {7, "QV-U3", 0, 696, 0xAE000, 14, 2, 2},
        {8, "QV-N", 0, 2048, 0x200000, 3, 8, 8},         {9, "QV-M", 0, 2048, 0x200000, 5, 8, 8},
        {10, "QV-M2", 0, 2048, 0x200000, 13, 8, 8},      {11, "QV-L", 0, 2048, 0x200000, 6, 16, 16},
        {12, "QV-L1", 0, 4096, 0x400000, 12, 32, 32},    {13, "QV-L2", 0, 4096, 0x400000, 11, 32, 32},
        {14, "QV-k5S", 1, 1696, 0x1A8000, 15, 32, 8},    {15, "QV-k5S2", 1, 696, 0xAE000, 16, 32, 8},
        {16, "QV-k5S3", 1, 696, 0xAE000, 17, 32, 8},     {17, "QV-k5T2", 1, 64, 0x20000, 18, 32, 4},
        {18, "QV-k5U", 1, 696, 0xAE000, 19, 32, 8},      {19, "QV-k5U2", 1, 696, 0xAE000, 20, 32, 8},
        {20, "QV-k5U3", 1, 696, 0xAE000, 21, 32, 8},     {21, "QV-k5U4", 1, 696, 0xAE000, 26, 8, 8},
        {22, "QV-k5M", 1, 1696, 0x1A8000, 22, 32, 8},    {23, "QV-k5M2", 1, 1696, 0x1A8000, 23, 32, 8},
        {24, "QV-k5WIFI", 1, 1696, 0x1A8000, 24, 32, 8}, {25, "QV-k5GPRS", 1, 1696, 0x1A8000, 25, 32, 8},
        {40, "QV-k6V1", 2, 1024, -1, 40, 32, 8},         {41, "QV-k6V2", 2, 1024, -1, 41, 32, 8},
        {42, "QV-k6V3", 2, 1024, -1, 42, 32, 8},         {43, "QV-k6V4", 2, 1024, -1, 43, 32, 8},
        {44, "QV-k6V5", 2, 2048, -1, 44, 32, 8},         {45, "QV-k6V6", 2, 2048, -1, 45, 32, 8},
        {46, "QV-k6V7", 2, 2048, -1, 46, 32, 8},         {50, "QV-k6E1", 2, 1024, -1, 50, 32, 8},
        {51, "QV-k6E2", 2, 1024, -1, 51, 32, 8},         {52, "QV-k6E3", 2, 1024, -1, 52, 32, 8},
        {60, "QV-k6N1", 2, 4096, -1, 60, 32, 8},         {61, "QV-k6N2", 2, 4096, -1, 61, 32, 8},
    };
    // Comparing the counts makes a model added to the catalogue without a row here fail the test.
    int catalogueSize = 0;
    CardModels(&catalogueSize);
    EXPECT_EQ(catalogueSize, int(std::size(rows)));
    RecordingNotifier notifier;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Screen s(r.model, 480, 64);
        EXPECT_EQ(s.screen.m_nCardSeries, r.series);
        EXPECT_EQ(s.screen.GetModelName(), r.name);
        // The return value is in kilobytes, while m_nMemorySize is stored in bytes.
        EXPECT_EQ(s.screen.UpdateMemorySize(), r.memoryKb);
        EXPECT_EQ(s.screen.m_nMemorySize, r.memoryKb * 1024);
        EXPECT_EQ(s.screen.GetCardTypeCode(), r.wire);
        EXPECT_EQ(s.screen.GetMaxProgramCount(), r.programs);
        EXPECT_EQ(s.program->GetMaxAreaCount(), r.areas);
        // The previous row may have left a recorded refusal, which would break the check for no
        // calls below.
        notifier.Clear();
        if (r.limit < 0) {
            EXPECT_FALSE(s.screen.IsDataTooLarge(0x7FFFFFFF));
            EXPECT_TRUE(notifier.Calls().empty());
        } else {
            // The limit itself is already too large; the last accepted size is one byte less. Only
            // the refusal may notify, once, with status 7.
            EXPECT_FALSE(s.screen.IsDataTooLarge(r.limit - 1));
            EXPECT_TRUE(notifier.Calls().empty());
            EXPECT_TRUE(s.screen.IsDataTooLarge(r.limit));
            ASSERT_EQ(notifier.StatusCodes(), std::vector<int>{7});
            EXPECT_EQ(notifier.Calls()[0].screenId, s.screen.GetScreenId());
        }
    }
    // Numbers that name no model: memory unchanged, no limit, wire 0, 32 programs, 8 areas.
    for (int model : {26, 39, 47, 53, 62, -1}) {
        Screen s(model, 480, 64);
        // 0x54800 bytes are 338 KB, a size no row has, so getting 338 back shows that the value
        // was kept.
        s.screen.m_nMemorySize = 0x54800;
        EXPECT_EQ(s.screen.UpdateMemorySize(), 338);
        EXPECT_FALSE(s.screen.IsDataTooLarge(0x7FFFFFFF));
        EXPECT_EQ(s.screen.GetCardTypeCode(), 0);
        EXPECT_EQ(s.screen.GetMaxProgramCount(), 32);
        EXPECT_EQ(s.program->GetMaxAreaCount(), 8);
    }
}

// With m_nCardVariant at 1 the stored 3072 KB survive UpdateMemorySize and the limit follows them.
// Back at 0, the update restores the catalogue's 2048 KB and 0x200000 is refused again.
TEST(CardModels, ModelEightKeepsAReportedMemory)
{
    RecordingNotifier notifier;
    Screen s(8, 480, 64);
    s.screen.m_nCardVariant = 1;
    s.screen.m_nMemorySize = 0x300000;
    EXPECT_EQ(s.screen.UpdateMemorySize(), 0x300000 / 1024);
    EXPECT_FALSE(s.screen.IsDataTooLarge(0x300000 - 1));
    EXPECT_TRUE(s.screen.IsDataTooLarge(0x300000));
    s.screen.m_nCardVariant = 0;
    EXPECT_EQ(s.screen.UpdateMemorySize(), 2048);
    EXPECT_TRUE(s.screen.IsDataTooLarge(0x200000));
}

TEST(CardModels, SizeClass)
{
    struct Case
    {
        int model, moduleType, width, height, customScan, customIndex, scanMode, expected;
    };
    // The high hex digit is the module type, or 8 with a custom scan. The low digit is the custom
    // index or scan mode on models 0 and 14, so type 2 with mode 3 gives 0x23. On models 11 to 13
    // it comes from the size and can depend on the type: model 12 at 1000x300 gives 0x50 for type
    // 5 but 0x33 for type 3. Models 30 and 44 give 0.
    const Case cases[] = {
        {11, 0, 256, 100, 0, 0, 0, 3},     {11, 0, 3000, 100, 0, 0, 0, 0},
        {11, 0, 1500, 200, 0, 0, 0, 1},    {11, 0, 1500, 300, 0, 0, 0, 0},
        {11, 0, 100, 600, 0, 0, 0, 0},     {11, 1, 256, 100, 0, 0, 0, 0x13},
        {12, 5, 1000, 300, 0, 0, 0, 0x50}, {12, 0, 1000, 300, 0, 0, 0, 0},
        {12, 5, 1000, 200, 0, 0, 0, 0x53}, {12, 7, 3000, 100, 0, 0, 0, 0x71},
        {12, 3, 1000, 300, 0, 0, 0, 0x33}, {13, 2, 2000, 500, 0, 0, 0, 0x22},
        {0, 0, 480, 64, 1, 5, 0, 0x85},    {0, 2, 480, 64, 0, 0, 3, 0x23},
        {14, 1, 480, 64, 0, 0, 2, 0x12},   {30, 2, 480, 64, 0, 0, 3, 0},
        {44, 2, 480, 64, 0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        Screen s(c.model, c.width, c.height, c.moduleType);
        s.screen.m_bCustomScan = c.customScan;
        s.screen.m_nCustomScanIndex = c.customIndex;
        s.screen.m_nScanMode = c.scanMode;
        EXPECT_EQ(s.screen.GetSizeClass(), c.expected)
            << "model " << c.model << " type " << c.moduleType << " " << c.width << "x" << c.height;
    }
}

TEST(CardModels, AreasOfOneKind)
{
    struct Case
    {
        int model;
        int text, clock, countdown, temperature, dynamic;
    };
    // These limits are separate from GetMaxAreaCount: model 2 allows 8 text areas by kind, though
    // its program holds 4 areas in all. Model 12 allows 32 of the other kinds but one temperature
    // area.
    const Case cases[] = {
        {2, 8, 1, 2, 1, 1}, {12, 32, 32, 32, 1, 32}, {16, 8, 8, 8, 8, 8}, {44, 8, 8, 8, 8, 8}};
    for (const Case& c : cases) {
        Screen s(c.model, 480, 64);
        EXPECT_EQ(s.program->GetMaxAreasOfType(AREA_TEXT), c.text);
        EXPECT_EQ(s.program->GetMaxAreasOfType(AREA_CLOCK), c.clock);
        EXPECT_EQ(s.program->GetMaxAreasOfType(AREA_TIME), c.countdown);
        EXPECT_EQ(s.program->GetMaxAreasOfType(AREA_TEMPERATURE), c.temperature);
        EXPECT_EQ(s.program->GetMaxAreasOfType(AREA_DYNAMIC), c.dynamic);
        // 42 is none of the five kinds above and gets 8 on every model here, even on model 12.
        EXPECT_EQ(s.program->GetMaxAreasOfType(42), 8);
    }
}
