// The design surface: the shown program at the screen's pixel size (times the zoom), its border, one
// preview window per area and the selection tracker over the selected one. A child widget meant to sit
// in a scroll area; the right-button drag scrolls that scroll area. The windows call it through the
// host interface it implements; it makes them through the area window factory.
#pragma once

#include "designer/LedAreaHost.h"
#include "designer/LedAreaTracker.h"
#include "designer/LedSecondTimer.h"
#include "designer/LedSurfaceLayout.h"
#include "platform/ColorRef.h"

#include <QList>
#include <QPoint>
#include <QWidget>

class CLedAreaObj;
class CLedAreaScreen;
class CLedProgramObj;

class CLedScreen : public QWidget, public ILedAreaHost
{
    Q_OBJECT
public:
    explicit CLedScreen(QWidget* parent = nullptr);
    ~CLedScreen() override;

    // The screen's pixel size; the tracker keeps areas inside it.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const override { return m_nWidth; }
    int ScreenHeight() const override { return m_nHeight; }
    // One LED pixel as zoom x zoom device pixels (1 to 8).
    void SetZoom(int zoom);
    int Zoom() const override { return m_nZoom; }

    // Shows a program (null: none). The same program again only refreshes the border.
    void SetProgram(CLedProgramObj* program, bool keepOld = false);
    CLedProgramObj* Program() const { return m_pCurProgram; }
    // Makes the window of an area; null for an object of no area kind.
    CLedAreaScreen* CreateAreaScreen(CLedAreaObj* area, bool fit);
    // The window of a newly added area is removed with it.
    void RemoveAreaScreen(CLedAreaObj* area);
    void SelectArea(CLedAreaObj* area);
    // No area shows handles (the tree selected a screen or a program).
    void ClearSelection();
    void SelectWindow(CLedAreaScreen* window);
    CLedAreaScreen* SelectedWindow() const override { return m_pSelWnd; }
    bool HasSelection() const { return m_bHasSelection; }
    void SetTrackerMinSize(CLedAreaObj* area) override;
    void SetTrackerRect(const LedRect& rect) override;
    const CLedAreaTracker& Tracker() const { return m_tracker; }
    // The area windows in creation order.
    QList<CLedAreaScreen*> AreaWindows() const;
    CLedAreaScreen* WindowOf(const CLedAreaObj* area) const;
    // Re-reads the program border; with rebuild the program refits its areas and the windows are made again.
    void UpdateProgramBorder(bool rebuild);
    int ProgramBorder() const override { return m_nProgramBorder; }
    // Moves the selected area to the nearest obstacle or border (CLedSurfaceLayout::Align).
    void AlignArea(int direction);

    // Preview mode: every window plays; the tracker is hidden and inactive.
    void SetPreviewing(bool on);
    bool IsPreviewing() const override { return m_bPreviewing; }
    // Layout lock: the tracker is hidden and inactive.
    void SetLayoutLocked(bool on);
    bool IsLayoutLocked() const { return m_bLayoutLocked; }

    // From the area windows (points in surface widget coordinates).
    void OnAreaPress(CLedAreaScreen* window, Qt::MouseButton button, QPoint pos, QPoint globalPos) override;
    void OnPointerMove(QPoint pos, QPoint globalPos) override;
    void OnPointerRelease(Qt::MouseButton button, QPoint pos, QPoint globalPos) override;
    // Opens the area's editor; the window stops playing first so the engine holds no pages meanwhile.
    void EditArea(CLedAreaScreen* window) override;

    // Background colour of an area kind's window.
    static COLORREF KindColor(const CLedAreaObj* area);
    // The one timer the clock-like windows redraw by, at every whole second.
    CLedSecondTimer& SecondTimer() override { return m_secondTimer; }
    QWidget* HostWidget() override { return this; }

signals:
    // An area was picked with the mouse (its node is to be selected in the screen tree).
    void areaSelected(CLedAreaObj* area);
    // A click outside the selected area while a program is shown.
    void programClicked(CLedProgramObj* program);
    // An area was moved, resized or aligned; its geometry is written back and the document marked modified.
    void areaGeometryChanged(CLedAreaObj* area);
    // The user asked to edit an area's content (double click).
    void editRequested(CLedAreaObj* area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool TrackerActive() const { return m_bHasSelection && !m_bPreviewing && !m_bLayoutLocked; }
    QPoint ToLed(QPoint pos) const;
    void DeleteAreaWindows();
    void ApplyTrackerToSelection();
    void CommitSelection(const LedRect& old);
    void UpdateCursor(QPoint pos);
    void Relayout();

    class Overlay;
    Overlay* m_pOverlay = nullptr;
    CLedSecondTimer m_secondTimer;
    CLedAreaTracker m_tracker;
    bool m_bHasSelection = false;
    CLedAreaScreen* m_pSelWnd = nullptr;
    QList<CLedAreaScreen*> m_listAreaWnd; // newest first
    CLedProgramObj* m_pCurProgram = nullptr;
    int m_nWidth = 800;
    int m_nHeight = 128;
    int m_nZoom = 1;
    int m_nProgramBorder = 0;
    bool m_bPreviewing = false;
    bool m_bLayoutLocked = false;
    bool m_bScrolling = false;
    QPoint m_scrollStart;
    QPoint m_scrollValues;
};
