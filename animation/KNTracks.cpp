/*
 * Joins points into one smooth curve, and builds a wave from points set alternately below and
 * above a middle line.
 */
#include "KNTracks.h"

std::optional<QPainterPath> CTrack7::MakePath(const QRectF& rc)
{
    const double a = Amplitude(rc);
    if (!(a > 0))
        return std::nullopt;
    const double cy = rc.y() + rc.height() / 2;
    // Width 100 and height 32 give a = 8 and n = 14, so the last x is 104, past the width.
    const int n = int((rc.width() + a - 1) / a + 1);
    std::vector<QPointF> pts;
    pts.reserve(size_t(qMax(n, 0)));
    for (int i = 0; i < n; ++i)
        pts.emplace_back(i * a, (i % 2 == 0) ? cy + a : cy - a);
    QPainterPath p;
    AddCardinalSpline(p, pts);
    return p;
}

void AddCardinalSpline(QPainterPath& path, const std::vector<QPointF>& pts, double tension)
{
    if (pts.empty())
        return;
    path.moveTo(pts[0]);
    const size_t n = pts.size();
    const double k = tension / 3;
    for (size_t i = 0; i + 1 < n; ++i) {
        // The first and last points stand in for their missing neighbours.
        const QPointF& p0 = pts[i == 0 ? 0 : i - 1];
        const QPointF& p1 = pts[i];
        const QPointF& p2 = pts[i + 1];
        const QPointF& p3 = pts[i + 2 < n ? i + 2 : n - 1];
        path.cubicTo(p1 + k * (p2 - p0), p2 - k * (p3 - p1), p2);
    }
}
