// Playing the previews: play lists edited while they play, the animation's frame hold, the one second
// timer of the clock-like windows, fits, the dynamic text's pages and the live rich-text preview.
#include "animation/Kinora.h"
#include "designer/LedClockScreen.h"
#include "designer/LedDymanicScreen.h"
#include "designer/LedPartScreen.h"
#include "designer/LedPicScreen.h"
#include "designer/LedScreen.h"
#include "designer/LedTimeScreen.h"
#include "designer/LedVideoScreen.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedAviFileObj.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedNoiseObj.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTimeObj.h"
#include "model/LedVideoObj.h"
#include "model/PlayListArea.h"

#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Surface
{
    CLedScreenObj screen{QStringLiteral("s"), 480, 64};
    std::unique_ptr<CLedProgramObj> program = std::make_unique<CLedProgramObj>(QStringLiteral("p"));
    QScrollArea view;
    CLedScreen* surface = new CLedScreen;

    explicit Surface(int model = 40)
    {
        screen.SetCardModel(model);
        program->SetScreen(&screen);
        view.setWidget(surface);
        surface->SetScreenSize(480, 64);
    }
    ~Surface()
    {
        surface->SetPreviewing(false);
        surface->SetProgram(nullptr);
    }
    template <class T>
    T* Add(T* area, int x, int y, int w, int h)
    {
        area->m_nX = x;
        area->m_nY = y;
        area->m_nWidth = w;
        area->m_nHeight = h;
        program->m_areas.AddHead(area);
        area->SetProgram(program.get());
        return area;
    }
    template <class W>
    W* Show(CLedAreaObj* area)
    {
        surface->SetProgram(program.get());
        return dynamic_cast<W*>(surface->WindowOf(area));
    }
};

QString Picture(const QTemporaryDir& dir, const QString& name, QColor colour, int w = 32, int h = 16)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = dir.filePath(name);
    img.save(path);
    return path;
}

// The main window's preview command; the surface also tells the model, whose handlers then restart
// a playing window instead of refreshing it.
struct Previewing
{
    explicit Previewing(CLedScreen* s) : surface(s)
    {
        surface->SetPreviewing(true);
        EXPECT_TRUE(CLedAreaPropertyGrid::IsPreviewing());
    }
    ~Previewing()
    {
        surface->SetPreviewing(false);
        EXPECT_FALSE(CLedAreaPropertyGrid::IsPreviewing());
    }
    CLedScreen* surface;
};

} // namespace

// Entries added, re-rendered, moved and removed while the window plays; every change goes through the
// play-list edit, which stops the window and starts it again. Run under the sanitizers too.
TEST(PreviewPlay, PlayListEditedWhilePlaying)
{
    QTemporaryDir dir;
    Surface s;
    auto* pic = s.Add(new CLedPicObj(QStringLiteral("pic")), 0, 0, 64, 32);
    auto* w = s.Show<CLedPicScreen>(pic);
    ASSERT_NE(w, nullptr);
    std::int64_t now = 0;
    w->SetClock([&now] { return now; });
    const QString red = Picture(dir, QStringLiteral("red.png"), Qt::red);
    const QString green = Picture(dir, QStringLiteral("green.png"), Qt::green);
    CLedFileItem* first = pic->AddFileItem(red, nullptr, 0);
    CLedFileItem* second = pic->AddFileItem(green, nullptr, 0);
    first->m_nEffect = second->m_nEffect = 1;
    first->m_nStayTime = second->m_nStayTime = 1; // half a second each
    Previewing previewing(s.surface);
    ASSERT_TRUE(w->IsPlaying());
    const auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {
            now += 10;
            w->Tick();
        }
    };
    tick(5);
    EXPECT_EQ(w->Cursor().EntryId(), first->m_nEntryId);
    EXPECT_EQ(w->Picture().pixel(10, 10), qRgb(255, 0, 0));

    // A third entry joins while the first plays: play starts again from the first entry.
    pic->AddFileItem(Picture(dir, QStringLiteral("yellow.png"), Qt::yellow), nullptr, 0);
    EXPECT_TRUE(w->IsPlaying());
    EXPECT_EQ(w->Cursor().EntryId(), first->m_nEntryId);
    tick(3);

    // The playing entry's file changes behind the window's back (a table saved, a dynamic reload
    // without the edit): the frame in play is the window's own copy, the index is checked again.
    first->SetFile(QStringLiteral("/nonexistent/missing.png"));
    first->m_previewFrames.RemoveAll();
    tick(200);
    EXPECT_NE(w->Cursor().EntryId(), first->m_nEntryId);

    // The playing entry removed, then the list moved round, through the play-list edit.
    {
        const CPlayListArea::Edit edit(*pic);
        EXPECT_FALSE(w->IsPlaying());
        pic->m_fileList.DeleteItem(second);
    }
    EXPECT_TRUE(w->IsPlaying());
    tick(200);
    {
        const CPlayListArea::Edit edit(*pic);
        pic->m_fileList.SwapItems(pic->m_fileList.GetAt(0), pic->m_fileList.GetAt(1));
    }
    tick(200);

    // No entry has frames any more: play stops by itself and the window keeps its picture.
    for (int i = 0; i < pic->m_fileList.GetCount(); ++i)
        pic->m_fileList.GetAt(i)->m_previewFrames.RemoveAll();
    tick(300);
    EXPECT_FALSE(w->Cursor().IsSet());
    {
        const CPlayListArea::Edit edit(*pic);
        pic->m_fileList.DeleteAll();
    }
    EXPECT_FALSE(w->Cursor().IsSet());
    tick(10);
}

TEST(PreviewPlay, AnimationHoldsEachFrameForItsSpeedTimesFiveMilliseconds)
{
    QTemporaryDir dir;
    Surface s;
    auto* video = s.Add(new CLedVideoObj(QStringLiteral("anim")), 0, 0, 48, 40);
    auto* w = s.Show<CLedVideoScreen>(video);
    ASSERT_NE(w, nullptr);
    CLedFileItem* gif =
        video->AddFileItem(QStringLiteral(KORV_SOURCE_DIR "/tests/richtext/fixtures/frames.gif"), nullptr, 0);
    ASSERT_NE(gif, nullptr);
    w->RefreshContent();
    const int frames = gif->m_previewFrames.GetCount();
    ASSERT_GT(frames, 1);
    gif->m_nSpeed = 20; // 100 ms a frame
    std::int64_t now = 0;
    w->SetClock([&now] { return now; });
    Previewing previewing(s.surface);
    std::vector<std::int64_t> changes;
    int last = -1;
    for (int i = 0; i < 120; ++i) {
        now += 10;
        w->Tick();
        if (w->FramesPlayed() != last) {
            changes.push_back(now);
            last = w->FramesPlayed();
        }
    }
    ASSERT_GT(changes.size(), 5u);
    for (size_t i = 2; i < changes.size(); ++i)
        EXPECT_EQ(changes[i] - changes[i - 1], 100) << "frame " << i;
}

TEST(PreviewPlay, ClockLikeWindowsShareOneTimerArmedAtWholeSeconds)
{
    Surface s;
    auto* clock = s.Add(new CLedClockObj(QStringLiteral("c")), 0, 0, 64, 64);
    auto* date = s.Add(new CLedDateObj(QStringLiteral("d")), 64, 0, 160, 32);
    auto* noise = s.Add(new CLedNoiseObj(QStringLiteral("n")), 64, 32, 96, 32);
    s.surface->SetProgram(s.program.get());
    CLedSecondTimer& timer = s.surface->SecondTimer();
    EXPECT_EQ(timer.Count(), 0);
    {
        Previewing previewing(s.surface);
        EXPECT_EQ(timer.Count(), 3);
        EXPECT_TRUE(timer.IsActive());
        auto* w = dynamic_cast<CLedClockScreen*>(s.surface->WindowOf(clock));
        ASSERT_NE(w, nullptr);
        // Two whole seconds of the wall clock give two redraws.
        QTRY_COMPARE_WITH_TIMEOUT(w->SecondTicks() >= 2, true, 3500);
        const QDateTime shown = QDateTime::currentDateTime();
        EXPECT_LT(shown.time().msec(), 900); // drawn just after the second turned
    }
    // Stop: no subscriber, no timer, and the design view (with its dotted frame) again.
    EXPECT_EQ(timer.Count(), 0);
    EXPECT_FALSE(timer.IsActive());
    EXPECT_FALSE(s.surface->WindowOf(date)->IsPlaying());
    EXPECT_FALSE(s.surface->WindowOf(noise)->IsPlaying());
}

TEST(PreviewPlay, ClockHandsUseRealDivision)
{
    const CLedClockScreen::HandAngles a = CLedClockScreen::AnglesAt(3, 30, 30);
    EXPECT_DOUBLE_EQ(a.hour, 90.0 - 90.0 - 15.0);
    EXPECT_DOUBLE_EQ(a.minute, 90.0 - 180.0 - 3.0);
    EXPECT_DOUBLE_EQ(a.second, 90.0 - 180.0);
    // One minute moves the hour hand by half a degree, not by nothing.
    EXPECT_DOUBLE_EQ(CLedClockScreen::AnglesAt(3, 1, 0).hour - CLedClockScreen::AnglesAt(3, 0, 0).hour, -0.5);
}

TEST(PreviewPlay, FitsHoldTheScreenAndDoNotGrow)
{
    struct Case
    {
        QSize content;
        int border, x, y;
        QSize want;
    } const cases[] = {
        {{100, 16}, 0, 0, 0, {100, 16}},
        {{100, 16}, 3, 0, 0, {106, 22}},
        {{8, 8}, 0, 0, 0, {16, 16}},       // at least 16
        {{300, 16}, 2, 400, 50, {80, 14}}, // held to the room right of and below the area
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLedPartScreen::FittedSize(c.content, c.border, c.x, c.y, 480, 64), c.want);

    Surface s;
    auto* time = s.Add(new CLedTimeObj(QStringLiteral("t")), 400, 10, 148, 16);
    time->m_bBorder = 1;
    time->m_border.m_nIndexSingle = 6;
    auto* w = s.Show<CLedTimeScreen>(time);
    ASSERT_NE(w, nullptr);
    w->FitToContent();
    const QSize once(time->m_nWidth, time->m_nHeight);
    w->FitToContent();
    EXPECT_EQ(QSize(time->m_nWidth, time->m_nHeight), once);
    EXPECT_LE(time->m_nX + time->m_nWidth, 480);
    EXPECT_LE(time->m_nY + time->m_nHeight, 64);
    EXPECT_EQ(w->GetRectInParent().Width(), time->m_nWidth);
    // The tracker keeps the fitted size as the area's minimum, also once the windows were made again
    // without a fit (the program shown anew) and after the user made the area larger.
    s.surface->SelectArea(time);
    EXPECT_EQ(s.surface->Tracker().m_nMinWidth, std::max(16, time->m_nWidth));
    EXPECT_EQ(s.surface->Tracker().m_nMinHeight, std::max(16, time->m_nHeight));
    const QSize fitted(time->m_nWidth, time->m_nHeight);
    time->m_nHeight += 10;
    s.surface->SetProgram(nullptr);
    s.surface->SetProgram(s.program.get());
    s.surface->SelectArea(time);
    EXPECT_EQ(time->m_nHeight, fitted.height() + 10) << "showing the program again does not fit";
    EXPECT_EQ(s.surface->Tracker().m_nMinWidth, std::max(16, fitted.width()));
    EXPECT_EQ(s.surface->Tracker().m_nMinHeight, std::max(16, fitted.height()));
    // A date area has no fit: the general minimum.
    auto* date = s.Add(new CLedDateObj(QStringLiteral("d")), 0, 0, 200, 32);
    s.Show<CLedAreaScreen>(date);
    s.surface->SelectArea(date);
    EXPECT_EQ(s.surface->Tracker().m_nMinWidth, 16);
    EXPECT_EQ(s.surface->Tracker().m_nMinHeight, 16);
}

// The text's pages are the card's frames: the area shrunk by its border once.
TEST(PreviewPlay, DynamicTextPagesAndReload)
{
    Surface s;
    auto* dyn = s.Add(new CLedDymanicObj(QStringLiteral("d")), 0, 0, 96, 32);
    dyn->m_bBorder = 1;
    dyn->m_border.m_nIndexSingle = 6;
    const int b = dyn->ContentBorder();
    ASSERT_GT(b, 0);
    dyn->m_strText = QStringLiteral("One");
    auto* w = s.Show<CLedDymanicScreen>(dyn);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Pages().size(), 1u);
    EXPECT_EQ(w->Pages()[0].size(), QSize(96 - 2 * b, 32 - 2 * b));
    Previewing previewing(s.surface);
    EXPECT_TRUE(w->IsPlaying());
    // A reload while playing: the window stops, takes the new text and plays again.
    dyn->m_strText = QStringLiteral("A much longer text that needs several pages");
    CLedAreaPropertyGrid::RefreshPreview(*dyn);
    EXPECT_TRUE(w->IsPlaying());
    EXPECT_GT(w->Pages().size(), 1u);
    for (int i = 0; i < 50; ++i)
        w->Tick();
}

TEST(PreviewPlay, LiveRichTextAtTheInnerSize)
{
    Surface s;
    auto* pic = s.Add(new CLedPicObj(QStringLiteral("pic")), 0, 0, 64, 32);
    pic->m_bBorder = 1;
    pic->m_border.m_nIndexSingle = 6;
    const int b = pic->ContentBorder();
    auto* w = s.Show<CLedPicScreen>(pic);
    ASSERT_NE(w, nullptr);
    auto editor = std::make_unique<QTextEdit>();
    editor->setPlainText(QStringLiteral("Line one\nLine two\nLine three\nLine four"));
    w->PreviewRichEdit(editor.get(), 0);
    EXPECT_TRUE(w->IsRichPreview());
    ASSERT_GT(w->RichPageCount(), 0);
    EXPECT_EQ(w->RichPages().GetAt(0).size(), QSize(64 - 2 * b, 32 - 2 * b)); // the card's frame size
    // The editor goes away: the live preview ends by itself, and a refresh is safe.
    editor.reset();
    EXPECT_FALSE(w->IsRichPreview());
    w->RefreshContent();
    EXPECT_EQ(w->RichPageCount(), 0);
}

namespace {

// What the dynamic window showed while the play list rendered its animated text (the stand-in
// renderer runs in the middle of the rendering).
const CLedDymanicScreen* g_loadingWindow = nullptr;
int g_litWhileRendering = -1;
QImage g_shownWhileRendering;

int LitPixels(const QImage& image)
{
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
    return lit;
}

int LoadingRenderer(const tagKNAnimParam* param, CLedBitmapList* list, int* count)
{
    if (g_loadingWindow) {
        g_shownWhileRendering = g_loadingWindow->Picture();
        g_litWhileRendering = LitPixels(g_shownWhileRendering);
    }
    QImage frame(param->m_nWidth, param->m_nHeight, QImage::Format_RGB32);
    frame.fill(Qt::black);
    list->AddHead(frame);
    *count = 1;
    return 1;
}

} // namespace

// A dynamic area of picture files shows "正在载入图文文件....." while its play list renders again.
TEST(PreviewPlay, DynamicFilesSayTheyAreLoadingWhileTheyRender)
{
    QTemporaryDir dir;
    CLedAviFileObj anim;
    anim.SetFilePath(dir.filePath("a.qvf"));
    anim.m_strText = QStringLiteral("A");
    anim.m_strFaceName = QStringLiteral("WenQuanYi Zen Hei Sharp");
    ASSERT_EQ(anim.SaveFile(), 1);
    CLedBitmapList::SetAnimationRenderer(&LoadingRenderer);
    {
        Surface s;
        auto* dyn = s.Add(new CLedDymanicObj(QStringLiteral("d")), 0, 0, 128, 32);
        dyn->m_nSourceKind = 1;
        auto* w = s.Show<CLedDymanicScreen>(dyn);
        ASSERT_NE(w, nullptr);
        dyn->m_fileList.AddHead(new CLedFileItem(dir.filePath("a.qvf"), w, dyn->GetCardSeries(), 0));
        g_loadingWindow = w;
        g_litWhileRendering = -1;
        w->RefreshContent();
        EXPECT_GT(g_litWhileRendering, 0);              // the text, lit on black
        EXPECT_NE(w->Picture(), g_shownWhileRendering); // afterwards the content again
        g_loadingWindow = nullptr;
    }
    CLedBitmapList::SetAnimationRenderer(nullptr);
}
