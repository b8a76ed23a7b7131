/*
 * Checks the tables in CCardSizeLimits that bound a card's width and height and list models and
 * communication modes. The clamp functions return whether the value had to change and give the new
 * one through an output argument, so the tests compare that output just when a change is expected.
 * Width limits depend on model, height and colour; an unknown model leaves sizes as they are.
 */
#include "carddata/CardSizeLimits.h"

#include <gtest/gtest.h>

TEST(CardSizeLimits, ClampsByModelHeightAndColour)
{
    struct Case
    {
        int model, height, width, colour;
        bool changes;
        int out;
    };
    const Case widths[] = {
        {0, 16, 8208, 0, true, 8192}, // a step above the limit
        {0, 16, 24, 0, true, 32},     // a step below the narrowest
        {0, 16, 4000, 0, false, 0},   // within
        {50, 64, 480, 0, true, 384},  // above every bound: the last row
        {50, 64, 480, 1, true, 192},  // double colour
        {6, 64, 2000, 1, true, 640},  // QV-U2
        {22, 256, 600, 1, true, 256}, // the M table at its tallest
        {30, 16, 99999, 0, false, 0}, // no such model
    };
    for (const Case& c : widths) {
        int out = 0;
        EXPECT_EQ(CCardSizeLimits::ClampWidth(c.model, c.height, c.width, c.colour, out), c.changes)
            << c.model;
        if (c.changes)
            EXPECT_EQ(out, c.out) << c.model << " " << c.height;
    }
    // Width and colour play no part in these rows. Heights are raised to a minimum as well as cut:
    // 8 becomes 16.
    const Case heights[] = {{0, 8, 0, 0, true, 16},
                            {52, 104, 0, 0, true, 96},
                            {6, 128, 0, 0, true, 64},
                            {11, 512, 0, 0, false, 0},
                            {30, 2000, 0, 0, false, 0}};
    for (const Case& c : heights) {
        int out = 0;
        EXPECT_EQ(CCardSizeLimits::ClampHeight(c.model, c.height, out), c.changes) << c.model;
        if (c.changes)
            EXPECT_EQ(out, c.out) << c.model;
    }
    // Both values are out of range. The height drops to 64, and the width ends at 640, the
    // double-colour limit listed above for model 6 at that height.
    int w = 2000, h = 128;
    CCardSizeLimits::ClampSize(6, 1, w, h);
    EXPECT_EQ(h, 64);
    EXPECT_EQ(w, 640);
}

TEST(CardSizeLimits, ModelListsAndCommunicationModes)
{
    EXPECT_EQ(CCardSizeLimits::ModelsOfSeries(2),
              (QList<int>{50, 51, 52, 40, 41, 42, 43, 44, 45, 46, 60, 61}));
    EXPECT_EQ(CCardSizeLimits::ModelsOfSeries(1).size(), 12);
    // An index is a position in the series' own list, not an offset from the first model number:
    // 43 is seventh in series 2, so 6. Reordering a list changes these results.
    EXPECT_EQ(CCardSizeLimits::IndexOfModel(43), 6);
    EXPECT_EQ(CCardSizeLimits::IndexOfModel(61), 11);
    EXPECT_EQ(CCardSizeLimits::IndexOfModel(30), -1);
    EXPECT_EQ(CCardSizeLimits::ModelAtIndex(0, 13), 13);
    EXPECT_EQ(CCardSizeLimits::CommModes(24), QList<int>{2});
    EXPECT_EQ(CCardSizeLimits::CommModes(25), QList<int>{1});
    // The fixed list of models 7, 20, 21 stores the network as mode 2, not its list index.
    EXPECT_EQ(CCardSizeLimits::CommModes(20), (QList<int>{0, 2}));
    EXPECT_TRUE(CCardSizeLimits::IsCommModeFixed(21));
    EXPECT_EQ(CCardSizeLimits::CommModes(9), (QList<int>{0, 1, 2, 3}));
}
