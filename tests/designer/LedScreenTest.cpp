/*
 * Drives the screen surface with Qt's simulated mouse and key events and checks that the area
 * objects, their windows, the tracker and the modified count stay in step. A surface test fills
 * the fixture's program with areas, hands it to the surface, which makes a window for each area,
 * and then acts on those windows. Play is driven by a hand-set clock and direct ticks. The border
 * test needs no surface and paints straight into an image.
 */
#include "designer/LedScreen.h"
#include "carddata/BorderInfo.h"
#include "designer/LedAreaScreen.h"
#include "designer/LedTextScreen.h"
#include "model/DocumentModified.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"

#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A 200 x 64 screen showing one program; areas are added oldest first.
struct Fixture
{
    // Members are destroyed in reverse order, so the view, with the surface it owns, goes before
    // the program and the screen.
    CLedScreenObj screen{QStringLiteral("s"), 200, 64};
    std::unique_ptr<CLedProgramObj> program = std::make_unique<CLedProgramObj>(QStringLiteral("p"));
    QScrollArea view;
    CLedScreen* surface = new CLedScreen;
    int modified = 0;

    Fixture()
    {
        qRegisterMetaType<CLedAreaObj*>();
        qRegisterMetaType<CLedProgramObj*>();
        screen.m_nCardSeries = 1;
        program->SetScreen(&screen);
        // The handler is kept outside the fixture but captures it, so it must be taken back before
        // the fixture goes.
        SetDocumentModifiedHandler([this] { ++modified; });
        view.setWidget(surface);
        view.resize(300, 200);
        surface->SetScreenSize(200, 64);
    }
    ~Fixture()
    {
        // The handler goes first, so nothing the teardown does is counted. The surface then lets
        // go of the program while its areas still exist, since members are destroyed after this
        // body.
        SetDocumentModifiedHandler(nullptr);
        surface->SetProgram(nullptr);
    }
    template <class T>
    T* Add(T* area, int x, int y, int w, int h)
    {
        area->m_nX = x;
        area->m_nY = y;
        area->m_nWidth = w;
        area->m_nHeight = h;
        // New areas go in at the head, so the first one added ends up at the tail. The windows are
        // still expected oldest first.
        program->m_areas.AddHead(area);
        area->SetProgram(program.get());
        return area;
    }
    // A point given in LED pixels of the surface, in the coordinates of window w as it stands now
    // (the window follows the pointer while it is dragged).
    QPoint At(const QWidget* w, int x, int y) const { return QPoint(x, y) * surface->Zoom() - w->pos(); }
};

} // namespace

TEST(Surface, ProgramOfThreeAreasGivesThreeWindowsInOrder)
{
    Fixture f;
    auto* a = f.Add(new CLedTextObj(QStringLiteral("a"), 1), 0, 0, 64, 32);
    auto* b = f.Add(new CLedPicObj(), 64, 0, 64, 32);
    auto* c = f.Add(new CLedTextObj(QStringLiteral("c"), 1), 128, 0, 64, 32);
    f.surface->SetProgram(f.program.get());
    const QList<CLedAreaScreen*> windows = f.surface->AreaWindows();
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(windows[0]->GetAreaObj(), a);
    EXPECT_EQ(windows[1]->GetAreaObj(), b);
    EXPECT_EQ(windows[2]->GetAreaObj(), c);
    EXPECT_NE(dynamic_cast<CLedTextScreen*>(windows[0]), nullptr);
    EXPECT_EQ(dynamic_cast<CLedTextScreen*>(windows[1]), nullptr);
    EXPECT_EQ(a->m_pPreviewWnd, windows[0]);
    // The last window made is the selected one, and the tracker sits on it.
    EXPECT_TRUE(f.surface->HasSelection());
    EXPECT_EQ(f.surface->SelectedWindow(), windows[2]);
    // A rect is left, top, right, bottom in LED pixels: x 128 with width 64 gives a right edge of
    // 192.
    EXPECT_EQ(f.surface->Tracker().m_rect, (LedRect{128, 0, 192, 32}));
    EXPECT_EQ(CLedScreen::KindColor(a), RGB(123, 23, 100));

    // Showing nothing removes the windows and every area's link to them.
    f.surface->SetProgram(nullptr);
    EXPECT_TRUE(f.surface->AreaWindows().isEmpty());
    EXPECT_EQ(a->m_pPreviewWnd, nullptr);
    EXPECT_FALSE(f.surface->HasSelection());
}

TEST(Surface, EmptyProgramHasNoSelection)
{
    Fixture f;
    f.surface->SetProgram(f.program.get());
    EXPECT_FALSE(f.surface->HasSelection());
}

TEST(Surface, DragMovesAreaWritesGeometryAndMarksModified)
{
    Fixture f;
    // At zoom 1 a mix-up of LED pixels and window pixels would go unseen; at 2 the numbers differ.
    f.surface->SetZoom(2);
    f.view.show();
    auto* a = f.Add(new CLedTextObj(QStringLiteral("a"), 1), 10, 10, 40, 20);
    f.surface->SetProgram(f.program.get());
    CLedAreaScreen* w = f.surface->AreaWindows().front();
    QSignalSpy moved(f.surface, &CLedScreen::areaGeometryChanged);
    QSignalSpy picked(f.surface, &CLedScreen::areaSelected);

    // Press inside (not on a handle), move by (15, 7) LED pixels, release.
    QTest::mousePress(w, Qt::LeftButton, {}, f.At(w, 20, 12));
    QTest::mouseMove(w, f.At(w, 35, 19));
    QTest::mouseRelease(w, Qt::LeftButton, {}, f.At(w, 35, 19));
    EXPECT_EQ(picked.count(), 1);
    // The drag adds (15, 7) to the start: 10 + 15 = 25 and 10 + 7 = 17. The window then sits at
    // twice those values, (50, 34), with size 80 x 40.
    EXPECT_EQ(a->m_nX, 25);
    EXPECT_EQ(a->m_nY, 17);
    EXPECT_EQ(a->m_nWidth, 40);
    EXPECT_EQ(a->m_nHeight, 20);
    EXPECT_EQ(w->geometry(), QRect(50, 34, 80, 40));
    EXPECT_EQ(f.modified, 1);
    EXPECT_EQ(moved.count(), 1);

    // Resizing with the bottom-right handle past the surface stops at its edge.
    QTest::mousePress(w, Qt::LeftButton, {}, f.At(w, 64, 36));
    QTest::mouseMove(w, f.At(w, 300, 300));
    QTest::mouseRelease(w, Qt::LeftButton, {}, f.At(w, 300, 300));
    EXPECT_EQ(a->m_nX, 25);
    // The right edge is held at 200 and the bottom at 64, which leaves 200 - 25 = 175 and 64 - 17
    // = 47.
    EXPECT_EQ(a->m_nWidth, 175);
    EXPECT_EQ(a->m_nHeight, 47);
    EXPECT_EQ(f.modified, 2);
}

TEST(Surface, EscapeOrRightClickMidDragRestores)
{
    Fixture f;
    f.view.show();
    auto* a = f.Add(new CLedTextObj(QStringLiteral("a"), 1), 10, 10, 40, 20);
    f.surface->SetProgram(f.program.get());
    CLedAreaScreen* w = f.surface->AreaWindows().front();

    QTest::mousePress(w, Qt::LeftButton, {}, f.At(w, 30, 20));
    QTest::mouseMove(w, f.At(w, 70, 40));
    EXPECT_EQ(w->GetRectInParent(), (LedRect{50, 30, 90, 50})); // follows the pointer
    // The key goes to the surface, although the drag began on the area's window. The button is
    // still down, so the release that follows must not write the dropped position.
    QTest::keyClick(f.surface, Qt::Key_Escape);
    QTest::mouseRelease(w, Qt::LeftButton, {}, f.At(w, 70, 40));
    EXPECT_EQ(w->GetRectInParent(), (LedRect{10, 10, 50, 30}));
    EXPECT_EQ(f.surface->Tracker().m_rect, (LedRect{10, 10, 50, 30}));
    EXPECT_EQ(a->m_nX, 10);
    EXPECT_EQ(f.modified, 0);

    QTest::mousePress(w, Qt::LeftButton, {}, f.At(w, 30, 20));
    QTest::mouseMove(w, f.At(w, 70, 40));
    QTest::mousePress(w, Qt::RightButton, {}, f.At(w, 70, 40));
    QTest::mouseRelease(w, Qt::LeftButton, {}, f.At(w, 70, 40));
    EXPECT_EQ(w->GetRectInParent(), (LedRect{10, 10, 50, 30}));
    EXPECT_EQ(f.modified, 0);
}

TEST(Surface, PreviewAndLockKeepTrackerInactiveButClicksSelect)
{
    Fixture f;
    f.view.show();
    auto* a = f.Add(new CLedTextObj(QStringLiteral("a"), 1), 10, 10, 40, 20);
    auto* b = f.Add(new CLedTextObj(QStringLiteral("b"), 1), 100, 10, 40, 20);
    f.surface->SetProgram(f.program.get());
    CLedAreaScreen* wa = f.surface->WindowOf(a);
    f.surface->SetLayoutLocked(true);
    QSignalSpy picked(f.surface, &CLedScreen::areaSelected);
    QTest::mousePress(wa, Qt::LeftButton, {}, f.At(wa, 30, 20));
    QTest::mouseMove(wa, f.At(wa, 70, 40));
    QTest::mouseRelease(wa, Qt::LeftButton, {}, f.At(wa, 70, 40));
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(f.surface->SelectedWindow(), wa);
    EXPECT_EQ(a->m_nX, 10);
    f.surface->AlignArea(CLedSurfaceLayout::ALIGN_LEFT);
    EXPECT_EQ(a->m_nX, 10);
    f.surface->SetLayoutLocked(false);

    // Align right: the neighbour is the obstacle; a second align leaves it touching.
    f.surface->AlignArea(CLedSurfaceLayout::ALIGN_RIGHT);
    // The neighbour starts at 100 and this area is 40 wide, so it stops at 60.
    EXPECT_EQ(a->m_nX, 60);
    f.surface->AlignArea(CLedSurfaceLayout::ALIGN_RIGHT);
    EXPECT_EQ(a->m_nX, 60);
    // Both align calls count as changes, even the second, which leaves x at 60.
    EXPECT_EQ(f.modified, 2);
    (void)b;
}

TEST(Surface, TextWindowPlaysPagesAndStopsForTheEditor)
{
    Fixture f;
    f.view.show();
    auto* t = f.Add(new CLedTextObj(QStringLiteral("t"), 1), 0, 0, 64, 16);
    t->m_strText = QStringLiteral("HELLO WORLD HELLO WORLD");
    t->m_nEffect = 1;
    t->m_nStayTime = 0;
    f.surface->SetProgram(f.program.get());
    auto* w = dynamic_cast<CLedTextScreen*>(f.surface->WindowOf(t));
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->Pages().size(), 2u);
    std::int64_t now = 0;
    // The clock is swapped before the preview starts, so play is timed from the test's own zero.
    w->SetClock([&now] { return now; });

    f.surface->SetPreviewing(true);
    EXPECT_TRUE(w->IsPlaying());
    // Drive the ticks by hand: the pages go in play order.
    int seenSecond = 0;
    // The cap of 200 ticks makes the test fail rather than hang if the page never turns.
    for (int i = 0; i < 200 && !seenSecond; ++i) {
        now += 10;
        w->Tick();
        seenSecond = w->CurrentPage() == 1;
    }
    EXPECT_TRUE(seenSecond);

    // The editor opens on a window that no longer plays.
    bool playingWhenEdited = true;
    // The flag starts true, so the check also fails if the signal never comes. The slot runs
    // inside the double click and sees the window as it is while an editor would be open.
    QObject::connect(f.surface, &CLedScreen::editRequested,
                     [&](CLedAreaObj* area) { playingWhenEdited = area->m_pPreviewWnd && w->IsPlaying(); });
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(playingWhenEdited);
    EXPECT_TRUE(w->IsPlaying()); // and plays again afterwards
    f.surface->SetPreviewing(false);
    EXPECT_FALSE(w->IsPlaying());
}

TEST(AreaScreen, BorderStripsPlaceTurnedTilesAndClip)
{
    // A 32 x 4 tile whose every pixel names its position.
    QImage tile(32, 4, QImage::Format_RGB32);
    // Red rises by 8 per column and green by 60 per row, up to 248 and 190, so no two pixels are
    // equal and a wrong turn or offset shows up.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x)
            tile.setPixel(x, y, qRgb(8 * x, 60 * y + 10, 200));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tile.png"));
    ASSERT_TRUE(tile.save(path));
    tagBorderInfo border;
    border.m_nKind = BORDER_CUSTOM;
    border.m_nCustomSize = 0; // 4 pixels thick
    border.m_strPicture = path;
    ASSERT_EQ(border.GetThickness(), 4);
    const auto T = [&](int x, int y) { return tile.pixel(x, y); };

    // Exact: 64 x 32 holds whole tiles only.
    QImage exact(64, 32, QImage::Format_RGB32);
    exact.fill(Qt::black);
    CLedAreaScreen::PaintBorderStrips(exact, border, 64, 32);
    EXPECT_EQ(exact.pixel(33, 1), T(1, 1));
    EXPECT_EQ(exact.pixel(63, 0), T(0, 0));   // right strip (a quarter turn) covers the corner
    // A half turn counts back from the tile's far corner: column 40 is 8 into the second tile, 31
    // - 8 = 23, and row 29 is 1 into the strip, 3 - 1 = 2.
    EXPECT_EQ(exact.pixel(40, 29), T(23, 2)); // bottom: a half turn
    EXPECT_EQ(exact.pixel(1, 10), T(21, 1));  // left: three quarter turns
    EXPECT_EQ(exact.pixel(20, 10), qRgb(0, 0, 0));

    // Clipped: 70 x 40 ends every side with a cut tile.
    QImage clipped(70, 40, QImage::Format_RGB32);
    clipped.fill(Qt::black);
    CLedAreaScreen::PaintBorderStrips(clipped, border, 70, 40);
    EXPECT_EQ(clipped.pixel(65, 2), T(1, 2));
    EXPECT_EQ(clipped.pixel(67, 35), T(3, 2));
    // The left strip covers the bottom corner. Its second tile begins at row 32 and is cut at 40,
    // but the turn still counts from the full tile length: 31 - 6 = 25.
    EXPECT_EQ(clipped.pixel(2, 38), T(25, 2));
    EXPECT_EQ(clipped.pixel(66, 10), T(10, 3));
}

TEST(Surface, DeletedAreaLeavesItsWindowSafe)
{
    Fixture f;
    auto* t = f.Add(new CLedTextObj(QStringLiteral("t"), 1), 0, 0, 64, 16);
    t->m_strText = QStringLiteral("HELLO WORLD HELLO WORLD");
    f.surface->SetProgram(f.program.get());
    f.surface->SetPreviewing(true);
    CLedAreaScreen* w = f.surface->WindowOf(t);
    f.program->m_areas.Delete(t);
    EXPECT_EQ(w->GetAreaObj(), nullptr);
    EXPECT_FALSE(w->IsPlaying());
    // A tick and the end of the preview can both come after the area is gone, so both are run on a
    // window without one.
    w->Tick();
    f.surface->SetPreviewing(false);
}
