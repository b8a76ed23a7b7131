#pragma once

#include "designer/LedSurfaceLayout.h"

#include <QPoint>
#include <Qt>

class CLedAreaObj;
class CLedAreaScreen;
class CLedSecondTimer;
class QWidget;

// What an area window asks of the design surface it sits on. The windows know this interface
// only; the surface (CLedScreen) implements it and makes the windows through the area window
// factory, so no window includes the surface.
class ILedAreaHost
{
public:
    virtual ~ILedAreaHost() = default;

    // The widget the windows are children of.
    virtual QWidget* HostWidget() = 0;

    // The screen's pixel size, one LED pixel as Zoom() x Zoom() device pixels, and the program
    // border's thickness.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual int Zoom() const = 0;
    virtual int ProgramBorder() const = 0;
    // Preview mode: every window plays, without its design frame.
    virtual bool IsPreviewing() const = 0;

    virtual CLedAreaScreen* SelectedWindow() const = 0;
    // The tracker keeps the area's measured minimum and takes a rectangle (LED pixels).
    virtual void SetTrackerMinSize(CLedAreaObj* area) = 0;
    virtual void SetTrackerRect(const LedRect& rect) = 0;
    // The one timer the clock-like windows redraw by, at every whole second.
    virtual CLedSecondTimer& SecondTimer() = 0;

    // Mouse actions on a window (points in surface widget coordinates).
    virtual void OnAreaPress(CLedAreaScreen* window, Qt::MouseButton button, QPoint pos,
                             QPoint globalPos) = 0;
    virtual void OnPointerMove(QPoint pos, QPoint globalPos) = 0;
    virtual void OnPointerRelease(Qt::MouseButton button, QPoint pos, QPoint globalPos) = 0;
    // Opens the area's editor (a double click on its window).
    virtual void EditArea(CLedAreaScreen* window) = 0;
};
