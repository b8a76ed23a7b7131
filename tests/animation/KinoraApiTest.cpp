/*
 * Tests the C interface of the animation library: what it refuses, which limits it takes, who
 * frees the results and what the effect list holds. The refusal tests plant sentinel values in the
 * outputs and read them back to see what a call wrote. Null arguments must leave the outputs
 * alone, whereas bad values and overlong text must reset the count to 0. Successful renders go
 * through KNFrames, except in the ownership test, which calls KNToBitmaps directly and releases
 * the parts itself.
 */
#include "KinoraTestUtil.h"
#include <QString>
#include <climits>
#include <gtest/gtest.h>
#include <string>

extern "C" int KinoraHeaderFirstListedId(void);

namespace {

TEST(KinoraApi, NullArgumentsTouchNothing)
{
    tagKNAnimParam p = MakeParam(1, u"AB");
    // The address 0x1 is compared but not dereferenced; unlike null, it also reveals a call that
    // clears the pointer.
    tagKNFrame* frames = reinterpret_cast<tagKNFrame*>(0x1);
    int count = 77;
    EXPECT_EQ(KNToBitmaps(nullptr, &frames, &count), KN_ERR_PARAM);
    EXPECT_EQ(KNToBitmaps(&p, nullptr, &count), KN_ERR_PARAM);
    EXPECT_EQ(KNToBitmaps(&p, &frames, nullptr), KN_ERR_PARAM);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(frames, reinterpret_cast<tagKNFrame*>(0x1));
    EXPECT_EQ(KNToGIFFile(nullptr, u"/tmp/never.gif"), KN_ERR_PARAM);
}

// Out-of-range parameters: -1, the count set to 0, the frame pointer left alone.
struct BadParam
{
    const char* what;
    // Each entry changes one field of the same starting parameters, so a refusal has a single
    // cause. Lambdas without captures convert to this plain function pointer.
    void (*apply)(tagKNAnimParam&);
};

// Effects 0 and 42 lie just outside the ids 1 to 41, and 4097 is one past the largest accepted
// size.
const BadParam kBadParams[] = {
    {"effect 0", [](tagKNAnimParam& p) { p.m_nEffectId = 0; }},
    {"effect 42", [](tagKNAnimParam& p) { p.m_nEffectId = 42; }},
    {"effect -1", [](tagKNAnimParam& p) { p.m_nEffectId = -1; }},
    {"effect INT_MIN", [](tagKNAnimParam& p) { p.m_nEffectId = INT_MIN; }},
    {"width 0", [](tagKNAnimParam& p) { p.m_nWidth = 0; }},
    {"width -5", [](tagKNAnimParam& p) { p.m_nWidth = -5; }},
    {"width 4097", [](tagKNAnimParam& p) { p.m_nWidth = 4097; }},
    {"height 0", [](tagKNAnimParam& p) { p.m_nHeight = 0; }},
    {"height 1000000", [](tagKNAnimParam& p) { p.m_nHeight = 1000000; }},
    {"font 4097", [](tagKNAnimParam& p) { p.m_font.m_nSize = 4097; }},
    {"font 32767", [](tagKNAnimParam& p) { p.m_font.m_nSize = 32767; }},
};

TEST(KinoraApi, OutOfRangeParametersAreRefused)
{
    for (const BadParam& bad : kBadParams) {
        SCOPED_TRACE(bad.what);
        tagKNAnimParam p = MakeParam(1, u"AB");
        bad.apply(p);
        tagKNFrame* frames = reinterpret_cast<tagKNFrame*>(0x1);
        int count = 77;
        EXPECT_EQ(KNToBitmaps(&p, &frames, &count), KN_ERR_PARAM);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(frames, reinterpret_cast<tagKNFrame*>(0x1));
        // The directory does not exist, so this result also shows that bad parameters are reported
        // ahead of a file error.
        EXPECT_EQ(KNToGIFFile(&p, u"/nonexistent-dir/x.gif"), KN_ERR_PARAM);
    }
}

// Limits that are accepted; only the low 16 bits of the font size count.
struct GoodParam
{
    const char* what;
    int width;
    int height;
    int32_t fontSize;
};

// 0x10010 is 65552, far above 4096, yet it passes because its low half is 0x0010. 0xFFFF shows
// that a negative size is accepted too.
const GoodParam kGoodParams[] = {
    {"1 x 1 canvas", 1, 1, 16},
    {"4096 x 2 canvas", 4096, 2, 16},
    {"2 x 4096 canvas", 2, 4096, 16},
    {"font 4096", 8, 8, 4096},
    {"font 0x10010 reads as 16", 32, 16, 0x10010},
    {"font 0xFFFF reads as -1", 32, 16, 0xFFFF},
};

TEST(KinoraApi, LimitsAreAccepted)
{
    for (const GoodParam& good : kGoodParams) {
        SCOPED_TRACE(good.what);
        tagKNAnimParam p = MakeParam(8, u"A", good.width, good.height);
        p.m_font.m_nSize = good.fontSize;
        KNFrames f(p);
        EXPECT_EQ(f.result, 11);
        EXPECT_EQ(f.count, 11);
        // Stops here on a null array, before Image(0) is used.
        ASSERT_NE(f.frames, nullptr);
        EXPECT_EQ(f.Image(0).size(), QSize(good.width, good.height));
    }
}

// Texts are bounded in length, so memory does not grow with whatever length a caller passes; the
// bound itself is accepted (effect 1 draws the whole text as one outline, so it stays quick).
TEST(KinoraApi, TextsBeyondTheLengthBoundAreRefused)
{
    const std::u16string atBound(KN_MAX_TEXT_LENGTH, u'A');
    const std::u16string beyond(KN_MAX_TEXT_LENGTH + 1, u'A');
    const std::u16string huge(64000, u'A');
    // One text is a single character over the bound, the other far over it.
    for (const std::u16string* text : {&beyond, &huge}) {
        SCOPED_TRACE(text->size());
        for (int id : {1, 18, 41}) {
            tagKNAnimParam p = MakeParam(id, text->c_str());
            tagKNFrame* frames = nullptr;
            int count = 77;
            EXPECT_EQ(KNToBitmaps(&p, &frames, &count), KN_ERR_PARAM);
            EXPECT_EQ(count, 0);
            EXPECT_EQ(KNToGIFFile(&p, u"/nonexistent-dir/x.gif"), KN_ERR_PARAM);
        }
    }
    KNFrames f(MakeParam(1, atBound.c_str()));
    // 37 is the usual frame count of effect 1, so length alone does not change it.
    EXPECT_EQ(f.result, 37);
}

TEST(KinoraApi, EveryFrameCarriesTheLow16BitsOfTheDelay)
{
    tagKNAnimParam p = MakeParam(2, u"AB");
    // The value needs 17 bits; dropping the top one leaves 0x2345.
    p.m_wDelay = 0x12345;
    KNFrames f(p);
    ASSERT_EQ(f.count, 37);
    for (int i = 0; i < f.count; ++i)
        EXPECT_EQ(f.frames[i].m_wDelay, 0x2345) << i;
}

TEST(KinoraApi, FramesAreFreedByTheCaller)
{
    // Both release functions must accept null; the check is simply that the calls return.
    KN_FreePtr(nullptr);
    KN_FreeBitmap(nullptr);
    tagKNAnimParam p = MakeParam(8, u"AB");
    tagKNFrame* frames = nullptr;
    int count = 0;
    ASSERT_EQ(KNToBitmaps(&p, &frames, &count), 11);
    // The caller takes the bitmaps over, then frees the array.
    std::vector<QImage*> taken;
    // The image pointers must be collected first, as the array that holds the handles is gone
    // after KN_FreePtr.
    for (int i = 0; i < count; ++i)
        taken.push_back(KN_BitmapImage(frames[i].m_hBitmap));
    KN_FreePtr(frames);
    // Reading and deleting the images now relies on KN_FreePtr releasing the array but not the
    // bitmaps; otherwise each delete would be a second one.
    for (QImage* img : taken) {
        EXPECT_EQ(img->format(), QImage::Format_RGB32);
        delete img;
    }
}

// Entry i belongs to id i + 1, so the order matters. Ids 15 and 33 share one name, which means a
// name does not identify an effect.
const char16_t* const kNames[33] = {
    u"360度旋转",        u"由小到大进入",     u"由大到小退出",
    u"由小到大缩放",     u"由大到小缩放",     u"自右向左展开",
    u"自左向右收起",     u"左右拉伸",         u"左右压缩",
    u"左右旋转",         u"上下拉伸",         u"上下压缩",
    u"上下旋转",         u"逐字打出",         u"逐字旋转",
    u"逐字放大",         u"逐字缩小",         u"逐字向下移入",
    u"逐字向上移出",     u"逐字向上移入",     u"逐字向下移出",
    u"逐字向右移入",     u"逐字向左移出",     u"逐字向左移入",
    u"逐字向右移出",     u"逐字放大向右移入", u"逐字缩小向右移出",
    u"逐字旋转向右移入", u"逐字翻转向右移入", u"逐字翻转+旋转向右移入",
    u"翻转移入",         u"翻转退出",         u"逐字旋转",
};

TEST(KinoraApi, EffectListNamesIds1To33ThenAZeroEntry)
{
    const tagKNMovInfo* list = KN_GetMovList();
    // A second call must return the same pointer, so callers share one table.
    ASSERT_EQ(list, KN_GetMovList());
    for (int i = 0; i < 33; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(list[i].m_nId, i + 1);
        ASSERT_NE(list[i].m_pszName, nullptr);
        EXPECT_EQ(QString::fromUtf16(list[i].m_pszName), QString::fromUtf16(kNames[i]));
        for (uint8_t b : list[i].m_reserved)
            EXPECT_EQ(b, 0);
    }
    // The zero id and null name end the list, letting a caller walk it without a count. Effects 34
    // to 41 can be rendered but are not listed.
    EXPECT_EQ(list[33].m_nId, 0);
    EXPECT_EQ(list[33].m_pszName, nullptr);
    for (uint8_t b : list[33].m_reserved)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(KinoraHeaderFirstListedId(), 1);
}

} // namespace
