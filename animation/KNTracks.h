#pragma once

#include "KNExport.h"
#include <QPainterPath>
#include <QRectF>
#include <optional>
#include <vector>

// Motion paths of the tracked per-character effects. Each policy makes its path over the canvas
// rectangle, or none.

struct CNoneTrack
{
    static std::optional<QPainterPath> MakePath(const QRectF&) { return std::nullopt; }
};

// Top-left to bottom-right.
struct CTrack2
{
    static std::optional<QPainterPath> MakePath(const QRectF& rc)
    {
        QPainterPath p(rc.topLeft());
        p.lineTo(rc.x() + rc.width(), rc.y() + rc.height());
        return p;
    }
};

// Bottom-left to top-right.
struct CTrack3
{
    static std::optional<QPainterPath> MakePath(const QRectF& rc)
    {
        QPainterPath p(QPointF(rc.x(), rc.y() + rc.height()));
        p.lineTo(rc.x() + rc.width(), rc.y());
        return p;
    }
};

// A V: down to the middle of the bottom edge and up again.
struct CTrack4
{
    static std::optional<QPainterPath> MakePath(const QRectF& rc)
    {
        QPainterPath p(rc.topLeft());
        p.lineTo(rc.x() + rc.width() / 2, rc.y() + rc.height());
        p.lineTo(rc.x() + rc.width(), rc.y());
        return p;
    }
};

// The upper half of the ellipse inscribed in the canvas, from its left end over the top.
struct CTrack5
{
    static std::optional<QPainterPath> MakePath(const QRectF& rc)
    {
        QPainterPath p;
        p.arcMoveTo(rc, 180);
        p.arcTo(rc, 180, -180);
        return p;
    }
};

// A wave about the canvas' middle line: amplitude a quarter of the height, 80 once that exceeds 40;
// one crest or trough every amplitude's width, joined by a cardinal spline.
struct KN_INTERNAL CTrack7
{
    static double Amplitude(const QRectF& rc)
    {
        double a = rc.height() / 4;
        if (a > 40)
            a = 80;
        return a;
    }
    static std::optional<QPainterPath> MakePath(const QRectF& rc);
};

// Appends a cardinal spline through pts (as one curve of cubic segments) with the given tension.
void AddCardinalSpline(QPainterPath& path, const std::vector<QPointF>& pts, double tension = 0.5);
