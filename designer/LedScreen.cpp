/*
 * Shows one program at a time as child preview windows, with a transparent overlay drawing the
 * selection handles above them. Rectangles are kept in LED pixels; the zoom enters only where
 * widgets are sized, handles are drawn or mouse points are converted. A press selects a window and
 * starts the tracker, moves give the tracker's rectangle to the window, and a successful release
 * writes it to the area and marks the document modified. The window list, the selected window, the
 * selection flag and the tracker's rectangle describe one selection, so they have to change
 * together. A window and its area point to each other, and that link is cut before the window is
 * deleted.
 */
#include "designer/LedScreen.h"

#include "carddata/LedPixelPacker.h"
#include "designer/LedAreaScreen.h"
#include "designer/LedClockScreen.h"
#include "designer/LedDateScreen.h"
#include "designer/LedDymanicScreen.h"
#include "designer/LedPicScreen.h"
#include "designer/LedSensorScreen.h"
#include "designer/LedTextScreen.h"
#include "designer/LedTimeScreen.h"
#include "designer/LedVideoScreen.h"
#include "model/AreaKindTable.h"
#include "model/DocumentModified.h"
#include "model/LedAreaObj.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedProgramObj.h"
#include "model/ScreenColor.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

// The tracker's handles, drawn above the area windows; clicks pass through it.
class CLedScreen::Overlay : public QWidget
{
public:
    explicit Overlay(CLedScreen* surface) : QWidget(surface), m_pSurface(surface)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // No background is filled, so the area windows stay visible around the handles.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The same test lets a press start the tracker, so handles are drawn just when they can be
        // dragged.
        if (!m_pSurface->TrackerActive())
            return;
        QPainter p(this);
        m_pSurface->m_tracker.Draw(p, m_pSurface->m_nZoom);
    }

private:
    CLedScreen* m_pSurface;
};

CLedScreen::CLedScreen(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Moves must arrive without a pressed button too, or the cursor would not change over the
    // handles.
    setMouseTracking(true);
    // Made before SetScreenSize, whose Relayout uses the overlay unconditionally.
    m_pOverlay = new Overlay(this);
    SetScreenSize(m_nWidth, m_nHeight);
}

CLedScreen::~CLedScreen()
{
    // Done here because QWidget's destructor deletes children only after this class's members are
    // gone, and because the areas would keep pointers to dead windows.
    DeleteAreaWindows();
}

void CLedScreen::Relayout()
{
    setFixedSize(m_nWidth * m_nZoom, m_nHeight * m_nZoom);
    m_pOverlay->setGeometry(rect());
    // The LED rectangles do not change; setting them again lets the windows place themselves for
    // the new zoom.
    for (CLedAreaScreen* w : m_listAreaWnd)
        w->SetRectInParent(w->GetRectInParent());
    m_pOverlay->raise();
    update();
}

void CLedScreen::SetScreenSize(int width, int height)
{
    m_nWidth = std::clamp(width, 1, 6000);
    m_nHeight = std::clamp(height, 1, 6000);
    // The tracker limits drags by this rectangle, so it has to follow each size change.
    m_tracker.m_rectBound = {0, 0, m_nWidth, m_nHeight};
    Relayout();
}

void CLedScreen::SetZoom(int zoom)
{
    m_nZoom = std::clamp(zoom, 1, 8);
    Relayout();
}

QPoint CLedScreen::ToLed(QPoint pos) const
{
    // Rounds down also below zero, where plain division rounds towards zero. At zoom 4, 7 gives 1,
    // -1 gives -1 and -5 gives -2; otherwise -3 to 3 would all be LED 0 and a drag across the left
    // or top edge would stick there.
    const auto down = [this](int v) { return v >= 0 ? v / m_nZoom : -((-v + m_nZoom - 1) / m_nZoom); };
    return {down(pos.x()), down(pos.y())};
}

COLORREF CLedScreen::KindColor(const CLedAreaObj* area)
{
    const AreaKind* kind = AreaKindOf(area);
    return kind ? kind->windowColor : 0;
}

// Leaves m_bHasSelection alone; SetProgram resets it afterwards.
void CLedScreen::DeleteAreaWindows()
{
    // The loop runs over a copy while the list and the selection are already empty, so a lookup
    // made during StopPlay or a destructor finds no window that is about to go.
    const QList<CLedAreaScreen*> windows = m_listAreaWnd;
    m_listAreaWnd.clear();
    m_pSelWnd = nullptr;
    for (CLedAreaScreen* w : windows) {
        w->StopPlay(0);
        // The area may be linked to another window by now, and that link must survive.
        if (CLedAreaObj* area = w->GetAreaObj(); area && area->m_pPreviewWnd == w)
            area->SetPreviewWindow(nullptr);
        delete w;
    }
}

// Windows are built only when the pointer changes. The same program with windows gets a border
// refresh; null, or the same program without windows, also has its selection reset. To force a
// rebuild, UpdateProgramBorder clears m_pCurProgram before it calls this.
void CLedScreen::SetProgram(CLedProgramObj* program, bool keepOld)
{
    if (program == m_pCurProgram) {
        UpdateProgramBorder(false);
        if (!m_listAreaWnd.isEmpty() && program)
            return;
        if (!m_listAreaWnd.isEmpty())
            DeleteAreaWindows();
        m_pSelWnd = nullptr;
        m_bHasSelection = false;
        update();
        m_pOverlay->update();
        return;
    }
    if (!keepOld && m_pCurProgram)
        m_pCurProgram->DetachPreviewWindows();
    DeleteAreaWindows();
    m_pCurProgram = program;
    UpdateProgramBorder(false);
    m_pSelWnd = nullptr;
    m_bHasSelection = false;
    if (program && !program->HasNoAreas()) {
        const CLedAreaObjList& areas = program->m_areas;
        // Each new window is put first in the list, raised and selected, so going backwards leaves
        // the first area in front. Areas A, B, C are made as C, B, A; the list then reads A, B, C,
        // with A on top and selected.
        for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
            CLedAreaScreen* w = CreateAreaScreen(*it, false);
            // SetPreviewing starts only the windows that exist when it is called, so one made
            // later has to be started here.
            if (w && m_bPreviewing)
                w->StartPlay(1);
        }
        // Areas of no known kind get no window, so even a program with areas can end without a
        // selection.
        m_bHasSelection = m_pSelWnd != nullptr;
    }
    update();
    m_pOverlay->update();
}

// The new window becomes the selected one and the tracker takes its rectangle, but m_bHasSelection
// is left to SetProgram and SelectArea. The window lives until RemoveAreaScreen or
// DeleteAreaWindows deletes it.
CLedAreaScreen* CLedScreen::CreateAreaScreen(CLedAreaObj* area, bool fit)
{
    if (!area)
        return nullptr;
    // Right and bottom are exclusive: x 10 with width 32 gives 10 to 42.
    const LedRect r{area->m_nX, area->m_nY, area->m_nX + area->m_nWidth, area->m_nY + area->m_nHeight};
    const AreaKind* kind = AreaKindOf(area);
    if (!kind)
        return nullptr;
    CLedAreaScreen* w = nullptr;
    const COLORREF color = kind->windowColor;
    switch (kind->preview) {
    case LedPreviewKind::Text: w = new CLedTextScreen(this, r, color); break;
    case LedPreviewKind::Picture: w = new CLedPicScreen(this, r, color); break;
    case LedPreviewKind::Video: w = new CLedVideoScreen(this, r, color); break;
    case LedPreviewKind::Clock: w = new CLedClockScreen(this, r, color); break;
    case LedPreviewKind::Date: w = new CLedDateScreen(this, r, color); break;
    case LedPreviewKind::CountDown: w = new CLedTimeScreen(this, r, color); break;
    case LedPreviewKind::Sensor: w = new CLedSensorScreen(this, r, color); break;
    case LedPreviewKind::Dynamic: w = new CLedDymanicScreen(this, r, color); break;
    }
    if (!w)
        return nullptr;
    // The area is set first, because the fit and the refresh below work on its content.
    w->SetAreaObj(area);
    SetTrackerRect(r);
    SelectWindow(w);
    area->SetPreviewWindow(w);
    m_listAreaWnd.prepend(w); // listed first, so a fit finds it for the tracker's minimum
    if (fit)
        w->FitToContent();
    w->RefreshContent();
    w->show(); // a child made after the surface is shown stays hidden until shown
    m_pOverlay->raise();
    return w;
}

// The area must still exist, as its preview link is read and cleared here.
void CLedScreen::RemoveAreaScreen(CLedAreaObj* area)
{
    CLedAreaScreen* w = WindowOf(area);
    if (!w)
        return;
    // Taken off the list before it is stopped, so WindowOf no longer returns it.
    m_listAreaWnd.removeAll(w);
    if (m_pSelWnd == w) {
        m_pSelWnd = nullptr;
        m_bHasSelection = false;
    }
    w->StopPlay(0);
    if (area->m_pPreviewWnd == w)
        area->SetPreviewWindow(nullptr);
    delete w;
    m_pOverlay->update();
}

QList<CLedAreaScreen*> CLedScreen::AreaWindows() const
{
    QList<CLedAreaScreen*> list(m_listAreaWnd.rbegin(), m_listAreaWnd.rend());
    return list;
}

CLedAreaScreen* CLedScreen::WindowOf(const CLedAreaObj* area) const
{
    for (CLedAreaScreen* w : m_listAreaWnd)
        if (w->GetAreaObj() == area)
            return w;
    return nullptr;
}

// Null only resets the tracker's minimum size and keeps the selection; ClearSelection is what
// drops it.
void CLedScreen::SelectArea(CLedAreaObj* area)
{
    SetTrackerMinSize(area);
    if (!area)
        return;
    // The rectangle comes from the area object and goes on to the window below, so a position or
    // size changed in the object shows up here.
    SetTrackerRect({area->m_nX, area->m_nY, area->m_nX + area->m_nWidth, area->m_nY + area->m_nHeight});
    if (CLedAreaScreen* w = WindowOf(area)) {
        SelectWindow(w);
        w->SetRectInParent(m_tracker.m_rect);
    }
    m_bHasSelection = true;
    m_pOverlay->update();
}

void CLedScreen::ClearSelection()
{
    // update() only schedules the repaint, so the window paints after m_pSelWnd has been cleared.
    if (m_pSelWnd)
        m_pSelWnd->update();
    m_pSelWnd = nullptr;
    m_bHasSelection = false;
    m_pOverlay->update();
}

// Changes which window is selected and on top, nothing more; callers set the tracker's rectangle
// and minimum size themselves.
void CLedScreen::SelectWindow(CLedAreaScreen* window)
{
    if (!window)
        return;
    if (m_pSelWnd)
        m_pSelWnd->update();
    m_pSelWnd = window;
    window->raise();
    // raise() has just put the window above its siblings, the overlay included, so the overlay
    // must follow or its handles would be hidden.
    m_pOverlay->raise();
    m_pOverlay->update();
}

void CLedScreen::SetTrackerMinSize(CLedAreaObj* area)
{
    // Every kind keeps at least 16 x 16; the count-down and sensor windows keep what their fit measured.
    const CLedAreaScreen* w = area ? WindowOf(area) : nullptr;
    // Without a window the tracker is handed -1 x -1, the value of a default QSize.
    const QSize min = w ? w->MinimumSize() : QSize();
    m_tracker.SetMinSize(min.width(), min.height());
}

void CLedScreen::SetTrackerRect(const LedRect& rect)
{
    m_tracker.m_rect = rect;
    m_pOverlay->update();
}

void CLedScreen::UpdateProgramBorder(bool rebuild)
{
    if (!m_pCurProgram)
        return;
    if (m_pCurProgram->m_border.m_bShow) {
        m_nProgramBorder = m_pCurProgram->m_border.GetThickness();
        m_tracker.m_nBorder = m_nProgramBorder;
        if (rebuild) {
            CLedProgramObj* program = m_pCurProgram;
            // The areas are refitted before the windows are made, since the windows take their
            // rectangles from them.
            program->AttachAreas();
            // With the pointer cleared SetProgram sees a new program and builds all windows. It
            // calls back here with rebuild false, so this does not recurse further.
            m_pCurProgram = nullptr;
            SetProgram(program, false);
        }
    } else {
        m_nProgramBorder = 0;
        m_tracker.m_nBorder = 0;
    }
    update();
}

// Takes the rectangle from before the change. The window is set first, then the area is written
// from it, and the signal comes last so that its receivers read the new geometry.
void CLedScreen::CommitSelection(const LedRect& old)
{
    CLedAreaScreen* w = m_pSelWnd;
    if (!w)
        return;
    w->SetRectInParent(m_tracker.m_rect);
    w->SyncAreaRect(true);
    // A pure move keeps the drawn content: 0 to 64 moved to 10 to 74 is still 64 wide. Only a new
    // width or height needs another layout.
    if (old.Width() != m_tracker.m_rect.Width() || old.Height() != m_tracker.m_rect.Height())
        w->RefreshContent();
    MarkDocumentModified();
    if (w->GetAreaObj())
        emit areaGeometryChanged(w->GetAreaObj());
}

void CLedScreen::AlignArea(int direction)
{
    if (!m_pSelWnd || m_bPreviewing || m_bLayoutLocked)
        return;
    // Kept as the old rectangle for CommitSelection; aligning changes the position but not the
    // size.
    const LedRect s = m_pSelWnd->GetRectInParent();
    std::vector<LedRect> others;
    for (CLedAreaScreen* w : m_listAreaWnd)
        if (w != m_pSelWnd)
            others.push_back(w->GetRectInParent());
    const LedRect r =
        CLedSurfaceLayout::AlignRect(s, others, direction, m_nWidth, m_nHeight, m_nProgramBorder);
    SetTrackerRect(r);
    CommitSelection(s);
}

void CLedScreen::SetPreviewing(bool on)
{
    // Setting the same state again must not restart windows that already play.
    if (on == m_bPreviewing)
        return;
    if (m_tracker.IsTracking())
        m_tracker.Cancel();
    // Set before the loop, as the windows can ask for it through IsPreviewing while they refresh.
    m_bPreviewing = on;
    // The area handlers restart a playing window instead of refreshing it while this is set.
    CLedAreaPropertyGrid::SetPreviewing(on);
    for (CLedAreaScreen* w : AreaWindows()) {
        if (on) {
            w->RefreshContent(); // without the design frame
            w->StartPlay(1);
        } else {
            w->StopPlay(1);
            w->RefreshContent();
        }
    }
    m_pOverlay->update();
}

void CLedScreen::SetLayoutLocked(bool on)
{
    m_bLayoutLocked = on;
    if (on && m_tracker.IsTracking()) {
        // Cancelling works on the tracker alone, so the window is then given the tracker's
        // rectangle.
        m_tracker.Cancel();
        ApplyTrackerToSelection();
    }
    m_pOverlay->update();
}

// Shows the tracker's rectangle in the window without syncing the area, marking the document or
// emitting a signal; CommitSelection does those once the drag ends.
void CLedScreen::ApplyTrackerToSelection()
{
    if (m_pSelWnd)
        m_pSelWnd->SetRectInParent(m_tracker.m_rect);
    m_pOverlay->update();
}

void CLedScreen::EditArea(CLedAreaScreen* window)
{
    CLedAreaObj* area = window ? window->GetAreaObj() : nullptr;
    if (!area)
        return;
    const bool wasPlaying = window->IsPlaying();
    if (wasPlaying)
        window->StopPlay(1);
    area->EditContent();
    emit editRequested(area);
    // The preview may have ended or the window been removed during editing. The pointer is
    // compared with the listed windows before it is used, so a deleted one is not touched.
    if (wasPlaying && m_bPreviewing && WindowOf(area) == window)
        window->StartPlay(1);
}

// The window is null for a press on the surface itself. A right or middle press cancels a running
// drag, or else starts scrolling; a left press selects and can start a drag in the same click.
void CLedScreen::OnAreaPress(CLedAreaScreen* window, Qt::MouseButton button, QPoint pos, QPoint globalPos)
{
    if (button == Qt::RightButton || button == Qt::MiddleButton) {
        if (m_tracker.IsTracking()) {
            m_tracker.Cancel();
            ApplyTrackerToSelection();
            return;
        }
        m_bScrolling = true;
        // Global coordinates are needed because the surface moves under the pointer while it
        // scrolls.
        m_scrollStart = globalPos;
        QAbstractScrollArea* area = nullptr;
        // The scroll area is not the direct parent, as its viewport lies between, so the parents
        // are searched upwards.
        for (QWidget* p = parentWidget(); p && !area; p = p->parentWidget())
            area = qobject_cast<QAbstractScrollArea*>(p);
        if (area)
            m_scrollValues = {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (window) {
        // A click always selects the area, also while previewing or locked.
        SelectWindow(window);
        SetTrackerMinSize(window->GetAreaObj());
        SetTrackerRect(window->GetRectInParent());
        m_bHasSelection = true;
        if (window->GetAreaObj())
            emit areaSelected(window->GetAreaObj());
    }
    if (!TrackerActive())
        return;
    const QPoint led = ToLed(pos);
    // Fails when the point meets neither a handle nor the selected rectangle, which counts as a
    // click on the program.
    if (!m_tracker.Begin(led.x(), led.y())) {
        if (m_pCurProgram)
            emit programClicked(m_pCurProgram);
        return;
    }
    // Escape can cancel the drag only if key events reach the surface.
    setFocus(Qt::MouseFocusReason);
}

// Scrolling goes before dragging, and the cursor is updated only when neither is running.
void CLedScreen::OnPointerMove(QPoint pos, QPoint globalPos)
{
    if (m_bScrolling) {
        QAbstractScrollArea* area = nullptr;
        for (QWidget* p = parentWidget(); p && !area; p = p->parentWidget())
            area = qobject_cast<QAbstractScrollArea*>(p);
        if (area) {
            const QPoint d = globalPos - m_scrollStart;
            // The content follows the hand: from a start value of 100, a pointer 30 to the right
            // gives 70. The scroll bar limits the value to its range.
            area->horizontalScrollBar()->setValue(m_scrollValues.x() - d.x());
            area->verticalScrollBar()->setValue(m_scrollValues.y() - d.y());
        }
        return;
    }
    if (m_tracker.IsTracking()) {
        const QPoint led = ToLed(pos);
        m_tracker.MoveTo(led.x(), led.y());
        ApplyTrackerToSelection();
        return;
    }
    UpdateCursor(pos);
}

void CLedScreen::OnPointerRelease(Qt::MouseButton button, QPoint pos, QPoint)
{
    if (m_bScrolling && button != Qt::LeftButton) {
        m_bScrolling = false;
        unsetCursor();
        return;
    }
    if (button == Qt::LeftButton && m_tracker.IsTracking()) {
        // Read before End finishes the drag, because CommitSelection compares sizes with it.
        const LedRect old = m_tracker.StartRect();
        const QPoint led = ToLed(pos);
        if (m_tracker.End(led.x(), led.y()))
            CommitSelection(old);
        else
            ApplyTrackerToSelection();
    }
}

void CLedScreen::UpdateCursor(QPoint pos)
{
    const QPoint led = ToLed(pos);
    const int hit = TrackerActive() ? m_tracker.HitTest(led.x(), led.y()) : CLedSurfaceLayout::HIT_NONE;
    const Qt::CursorShape shape = CLedAreaTracker::CursorFor(hit);
    setCursor(shape);
    // A child with a cursor of its own no longer takes the surface's, so the windows are given the
    // shape too.
    for (CLedAreaScreen* w : m_listAreaWnd)
        w->setCursor(shape);
}

void CLedScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_pCurProgram && m_nProgramBorder != 0) {
        // The border is drawn with one image pixel per LED and stretched to the widget afterwards,
        // so each LED becomes a zoom x zoom block: 800 x 128 fills 1600 x 256 at zoom 2.
        QImage border(m_nWidth, m_nHeight, QImage::Format_ARGB32_Premultiplied);
        border.fill(Qt::black);
        CLedAreaScreen::PaintBorderStrips(border, m_pCurProgram->m_border, m_nWidth, m_nHeight);
        // As the screen lights it.
        p.drawImage(rect(),
                    CLedPixelPacker::LitImage(border, IsSingleColourScreen(m_pCurProgram->m_pScreen)));
    }
}

void CLedScreen::mousePressEvent(QMouseEvent* event)
{
    OnAreaPress(nullptr, event->button(), event->position().toPoint(), event->globalPosition().toPoint());
}

void CLedScreen::mouseMoveEvent(QMouseEvent* event)
{
    OnPointerMove(event->position().toPoint(), event->globalPosition().toPoint());
}

void CLedScreen::mouseReleaseEvent(QMouseEvent* event)
{
    OnPointerRelease(event->button(), event->position().toPoint(), event->globalPosition().toPoint());
}

// Keys handled here return without the base call, which would ignore the event and let it go on to
// the parent widget.
void CLedScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_tracker.IsTracking()) {
            m_tracker.Cancel();
            ApplyTrackerToSelection();
        }
        m_bScrolling = false;
        unsetCursor();
        return;
    }
    // F4 never closes anything from here.
    if (event->key() == Qt::Key_F4)
        return;
    QWidget::keyPressEvent(event);
}
