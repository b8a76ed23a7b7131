#include "KNTracks.h"
#include "KinoraTestUtil.h"
#include <QRect>
#include <future>
#include <gtest/gtest.h>

namespace {

// Frames of every effect for a text of three characters. Effect 14 depends on the text's length:
// the last of n characters would appear after ceil(36 (n - 1) / n) steps.
const int kFrameCounts[KN_EFFECT_COUNT] = {
    37, 37, 37, 37, 37, 18, 18, 11, 11, 56, // 1-10
    11, 11, 56, 24, 19, 37, 8,  37, 37, 37, // 11-20
    37, 37, 37, 73, 73, 37, 37, 37, 73, 37, // 21-30
    73, 37, 37, 37, 37, 37, 37, 37, 37, 37, // 31-40
    37,                                     // 41
};

// Without characters a container runs as long as its own range: effect 14 one step, 16 eleven
// (-50 to 50 by 10), 17 three (50 to 150 by 50).
int ExpectedFrames(int id, int chars)
{
    if (id == 14)
        return chars <= 1 ? 1 : (36 * (chars - 1) + chars - 1) / chars;
    if (chars == 0 && id == 16)
        return 11;
    if (chars == 0 && id == 17)
        return 3;
    return kFrameCounts[id - 1];
}

TEST(KinoraEffects, FrameCountsDelaysAndTheRepeatedFirstFrame)
{
    for (int id = 1; id <= KN_EFFECT_COUNT; ++id) {
        SCOPED_TRACE(id);
        tagKNAnimParam p = MakeParam(id, u"文字A", 48, 20);
        p.m_nAlign = KN_ALIGN_HCENTER | KN_ALIGN_VCENTER;
        KNFrames f(p);
        ASSERT_EQ(f.result, kFrameCounts[id - 1]);
        ASSERT_EQ(f.count, f.result);
        for (int i = 0; i < f.count; ++i) {
            EXPECT_EQ(f.frames[i].m_wDelay, 7);
            EXPECT_EQ(f.Image(i).size(), QSize(48, 20));
            EXPECT_EQ(f.Image(i).format(), QImage::Format_RGB32);
        }
        const QImage& first = f.Image(0);
        const QImage& last = f.Image(f.count - 1);
        EXPECT_NE(f.frames[0].m_hBitmap, f.frames[f.count - 1].m_hBitmap);
        EXPECT_NE(first.constBits(), last.constBits());
        EXPECT_TRUE(first == last);
        // Something of the text shows in some frame.
        EXPECT_TRUE(AnyPixelOtherThan(f, 0xFF000000));
    }
}

// Empty text, text longer than any effect can step through, and font sizes of 0 or less: every effect
// still renders its frames, and where there is no text to draw they show the background alone.
TEST(KinoraEffects, EmptyLongAndSizelessTextsRender)
{
    std::u16string longText;
    for (int i = 0; i < 400; ++i)
        longText += char16_t(u'A' + i % 26);
    struct Case
    {
        const char* what;
        const char16_t* text;
        int chars;
        int fontSize;
        bool drawsText;
    };
    const Case cases[] = {
        {"empty text", u"", 0, 16, false},
        {"null text", nullptr, 0, 16, false},
        {"400 characters", longText.c_str(), 400, 16, true},
        {"font size 0", u"文字A", 3, 0, false},
        {"font size -12", u"文字A", 3, -12, false},
    };
    for (const Case& c : cases) {
        for (int id = 1; id <= KN_EFFECT_COUNT; ++id) {
            SCOPED_TRACE(testing::Message() << c.what << ", effect " << id);
            tagKNAnimParam p = MakeParam(id, c.text, 40, 16);
            p.m_clrBack = 0xFF102030;
            p.m_font.m_nSize = c.fontSize;
            p.m_nAlign = id < 34 ? KN_ALIGN_DRAWTRACK : 0; // 34 to 41 would draw their track
            KNFrames f(p);
            ASSERT_EQ(f.result, ExpectedFrames(id, c.chars));
            if (!c.drawsText) {
                EXPECT_FALSE(AnyPixelOtherThan(f, 0xFF102030));
            }
        }
    }
}

TEST(KinoraEffects, AlignmentPlacesTheTextBox)
{
    struct Case
    {
        int align;
        bool (*inPlace)(const QRect& ink);
    };
    const Case cases[] = {
        {0, [](const QRect& r) { return r.left() < 8 && r.top() < 16; }},
        {KN_ALIGN_LEFT, [](const QRect& r) { return r.left() < 8 && r.top() < 16; }},
        {KN_ALIGN_HCENTER | KN_ALIGN_VCENTER,
         [](const QRect& r) { return qAbs(r.center().x() - 100) <= 6 && qAbs(r.center().y() - 30) <= 8; }},
        {KN_ALIGN_RIGHT | KN_ALIGN_BOTTOM, [](const QRect& r) { return r.right() > 188 && r.bottom() > 44; }},
        {KN_ALIGN_HCENTER | KN_ALIGN_RIGHT, [](const QRect& r) { return qAbs(r.center().x() - 100) <= 6; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        // Effect 33 shows the text at rest, character by character, in its first frame.
        tagKNAnimParam p = MakeParam(33, u"ABC", 200, 60);
        p.m_nAlign = c.align;
        KNFrames f(p);
        ASSERT_GT(f.count, 0);
        const QImage& img = f.Image(0);
        QRect ink;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixel(x, y) == 0xFFFFFFFF)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(c.inPlace(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
}

TEST(KinoraEffects, TrackedEffectsDrawTheirTrackAndIgnoreAlignment)
{
    const QRgb red = 0xFFFF0000;
    for (int id = 34; id <= 41; ++id) {
        SCOPED_TRACE(id);
        tagKNAnimParam p = MakeParam(id, u"ABC", 120, 48);
        p.m_font.m_clrText = 0xFF00FF00;
        p.m_nAlign = KN_ALIGN_DRAWTRACK;
        KNFrames withTrack(p);
        ASSERT_GT(withTrack.count, 0);
        for (int i = 0; i < withTrack.count; ++i) {
            const QImage& img = withTrack.Image(i);
            bool redFound = false;
            for (int y = 0; y < img.height() && !redFound; ++y) {
                for (int x = 0; x < img.width() && !redFound; ++x)
                    redFound = img.pixel(x, y) == red;
            }
            EXPECT_TRUE(redFound) << "frame " << i;
        }
        p.m_nAlign = 0;
        KNFrames plain(p);
        EXPECT_FALSE(AnyPixelEqual(plain, red));
        EXPECT_TRUE(AnyPixelEqual(plain, 0xFF00FF00));
        p.m_nAlign = KN_ALIGN_HCENTER | KN_ALIGN_BOTTOM;
        KNFrames aligned(p);
        ASSERT_EQ(aligned.count, plain.count);
        for (int i = 0; i < plain.count; ++i)
            EXPECT_TRUE(plain.Image(i) == aligned.Image(i)) << "frame " << i;
    }
    // Untracked effects draw no track, whatever the flag.
    tagKNAnimParam p = MakeParam(33, u"ABC", 120, 48);
    p.m_nAlign = KN_ALIGN_DRAWTRACK;
    EXPECT_FALSE(AnyPixelEqual(KNFrames(p), red));
}

// The effects smooth their text: white text on black leaves grey edge pixels, whether drawn as an
// outline (1), as a stretched picture (8) or character by character (15).
TEST(KinoraEffects, TextIsAntiAliased)
{
    for (int id : {1, 8, 15}) {
        SCOPED_TRACE(id);
        KNFrames f(MakeParam(id, u"AW", 48, 24));
        ASSERT_GT(f.count, 5);
        // A frame in mid-run (effect 8 starts with the text stretched to nothing).
        const QImage& img = f.Image(5);
        int edge = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const int r = qRed(img.pixel(x, y));
                edge += r > 0 && r < 255;
            }
        }
        EXPECT_GT(edge, 4);
    }
}

TEST(KinoraEffects, WaveAmplitude)
{
    struct Case
    {
        double height;
        double swing; // the wave's height from trough to crest
    };
    for (const Case& c : {Case{200, 160}, Case{160, 80}, Case{40, 20}}) {
        SCOPED_TRACE(c.height);
        std::optional<QPainterPath> wave = CTrack7::MakePath(QRectF(0, 0, 300, c.height));
        ASSERT_TRUE(wave.has_value());
        EXPECT_NEAR(wave->boundingRect().height(), c.swing, 0.01);
        EXPECT_NEAR(wave->boundingRect().center().y(), c.height / 2, 0.01);
    }
    EXPECT_FALSE(CTrack7::MakePath(QRectF(0, 0, 300, 0)).has_value());
}

// The library is called from worker threads: the same frames come out of several threads at once.
TEST(KinoraEffects, RendersTheSameFramesOnSeveralThreads)
{
    const int ids[] = {1, 7, 10, 14, 24, 30, 37, 41};
    std::vector<std::vector<QImage>> expected;
    for (int id : ids) {
        tagKNAnimParam p = MakeParam(id, u"文字A", 48, 20);
        p.m_nAlign = KN_ALIGN_DRAWTRACK;
        KNFrames f(p);
        std::vector<QImage> images;
        for (int i = 0; i < f.count; ++i)
            images.push_back(f.Image(i).copy());
        expected.push_back(images);
    }
    std::vector<std::future<bool>> workers;
    for (int t = 0; t < 4; ++t) {
        workers.push_back(std::async(std::launch::async, [&] {
            bool same = true;
            for (int round = 0; round < 2; ++round) {
                for (size_t k = 0; k < std::size(ids); ++k) {
                    tagKNAnimParam p = MakeParam(ids[k], u"文字A", 48, 20);
                    p.m_nAlign = KN_ALIGN_DRAWTRACK;
                    KNFrames f(p);
                    same = same && f.count == int(expected[k].size());
                    for (int i = 0; same && i < f.count; ++i)
                        same = f.Image(i) == expected[k][size_t(i)];
                }
            }
            return same;
        }));
    }
    for (auto& w : workers)
        EXPECT_TRUE(w.get());
}

} // namespace
