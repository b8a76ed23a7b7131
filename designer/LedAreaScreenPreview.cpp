/*
 * Plays the transition from picture A to picture B one frame at a time, in memory, for a caller
 * that paints at its own pace. Init prepares both pictures and a canvas that starts as a copy of
 * A, Start selects a routine and computes the first frame, and each Paint shows the waiting frame
 * and then computes the following one. The canvas survives from step to step, so many routines add
 * just the newly uncovered part of B, while others rebuild it whole. The step, count, pile and
 * previous-angle fields carry the progress and are reset by Start. When the steps are used up,
 * Paint frees the pictures, so another run needs Init again before Start.
 */
#include "designer/LedAreaScreenPreview.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// Boundaries of the sweeps, in radians, as the cards use them.
constexpr double kQuarterTurn = 1.5707963;
// These values are multiples of the rounded quarter turn, so an angle computed from a step ratio
// can hit a boundary exactly. All lie slightly below the true angle, which keeps tan() large and
// positive just before a quarter turn instead of letting it flip to negative.
constexpr double kHalfTurn = 3.1415926;
constexpr double kThreeQuarterTurn = 4.7123889;
constexpr double kFullTurn = 6.2831852;

constexpr QRgb kBlack = 0xff000000u;
// Coordinates and step counts stay far inside int, so sums and differences never overflow.
constexpr int kCoordLimit = 1 << 28;

using R = EntryRoutine;

// Series 0 (classic cards). The numbers past the last named effect run a defined routine.
constexpr std::array<EntryRoutine, 50> kSeries0Table = {
    R::ShowAtOnce,
    R::ShowAtOnce,
    R::ShowAtOnce,
    R::PushLeft,
    R::PushRight,
    R::PushUp,
    R::PushDown,
    R::PushLeft,
    R::PushRight,
    R::PushUp,
    R::PushDown,
    R::CurtainUp,
    R::CurtainDown,
    R::CurtainLeft,
    R::CurtainRight,
    R::CloseVertical,
    R::OpenVertical,
    R::CloseHorizontal,
    R::OpenHorizontal,
    R::BlindsRowsDown,
    R::BlindsColumnsRight,
    R::Snow,
    R::Bubbles,
    R::ColumnsLeft,
    R::ColumnsRight,
    R::CornerRectTopLeft,
    R::CornerRectTopRight,
    R::CornerRectBottomLeft,
    R::CornerRectBottomRight,
    R::DiagonalTopLeft,
    R::DiagonalTopRight,
    R::DiagonalBottomLeft,
    R::DiagonalBottomRight,
    R::SlideFromTopLeft,
    R::SlideFromTopRight,
    R::SlideFromBottomLeft,
    R::SlideFromBottomRight,
    R::Sweep360Left,
    R::Sweep180Left,
    R::Sweep90Left,
    R::Sweep360Right,
    R::Sweep180Right,
    R::Sweep90Right,
    R::RectFromCentre,
    R::CrossFromCentre,
    R::RectToCentre,
    R::CrossToCentre,
    R::ShowAtOnce,
    R::ShowAtOnce,
    R::ShowAtOnce,
};

// Series 1 and 2 (packet-protocol cards).
constexpr std::array<EntryRoutine, 52> kSeries12Table = {
    R::ShowAtOnce,
    R::ShowAtOnce,
    R::PushLeft,
    R::PushRight,
    R::PushUp,
    R::PushDown,
    R::PushLeft,
    R::PushRight,
    R::PushUp,
    R::PushDown,
    R::CurtainLeft,
    R::CurtainRight,
    R::CurtainUp,
    R::CurtainDown,
    R::OpenVertical,
    R::OpenHorizontal,
    R::CloseVertical,
    R::CloseHorizontal,
    R::ShowAtOnce,
    R::Interleave,
    R::Snow,
    R::Bubbles,
    R::LaserUp,
    R::LaserDown,
    R::LaserLeft,
    R::LaserRight,
    R::RowsRise,
    R::RowsFall,
    R::ColumnsLeft,
    R::ColumnsRight,
    R::BlindsRowsUp,
    R::BlindsRowsDown,
    R::BlindsColumnsRight,
    R::BlindsColumnsLeft,
    R::FanVertical,
    R::FanHorizontal,
    R::Sweep90Left,
    R::Sweep90Right,
    R::Sweep180Left,
    R::Sweep180Right,
    R::Sweep360Left,
    R::Sweep360Right,
    R::DiagonalTopLeft,
    R::DiagonalTopRight,
    R::DiagonalBottomLeft,
    R::DiagonalBottomRight,
    R::CrossToCentre,
    R::CrossFromCentre,
    R::DiamondToCentre,
    R::DiamondFromCentre,
    R::RectToCentre,
    R::RectFromCentre,
};

// Highest number Start accepts per series.
constexpr int kLastAcceptedSeries0 = 49;
constexpr int kLastAcceptedSeries12 = 50;

// Truncation toward zero of a computed coordinate, clamped so that infinities, NaN and huge values
// never reach an int conversion.
int ToInt(double v)
{
    // std::clamp would pass NaN through, and converting NaN to int is undefined, so it is caught
    // first. Otherwise 5.9 gives 5 and -0.7 gives 0.
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(v, -double(kCoordLimit), double(kCoordLimit)));
}

// A steady clock does not jump when the system time is changed, so the pacing of the blinds is not
// disturbed.
std::int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A picture of exactly width x height in RGB32: the source from its top-left corner, black elsewhere.
QImage PreparePicture(const QImage* src, int width, int height)
{
    if (src && src->width() == width && src->height() == height && src->format() == QImage::Format_RGB32) {
        return *src; // shared, never written
    }
    QImage img(width, height, QImage::Format_RGB32);
    // A failed allocation is passed on as a null image, which makes Init refuse the transition.
    if (img.isNull()) {
        return img;
    }
    img.fill(kBlack);
    if (src && !src->isNull()) {
        const QImage rgb = src->convertToFormat(QImage::Format_RGB32);
        // Only the common part is copied. A 100 x 10 source in a 64 x 16 area fills 64 columns of
        // 10 rows and leaves 6 black rows below.
        const int w = std::min(width, rgb.width());
        const int h = std::min(height, rgb.height());
        for (int y = 0; y < h; ++y) {
            std::memcpy(img.scanLine(y), rgb.constScanLine(y), size_t(w) * 4);
        }
    }
    return img;
}

// Fills n pixels with one colour: a few stores, then doubling block copies, which run at copy speed.
void FillPixels(QRgb* row, int n, QRgb colour)
{
    // For n = 100 the filled length goes 16, 32, 64, 100. A chunk is at most as long as the part
    // already filled, so source and target of memcpy do not overlap.
    const int seed = std::min(n, 16);
    std::fill(row, row + seed, colour);
    for (int done = seed; done < n;) {
        const int chunk = std::min(done, n - done);
        std::memcpy(row + done, row, size_t(chunk) * 4);
        done += chunk;
    }
}

// Insertion sort of a handful of elements (the crossings and spans of one row).
template <typename T, typename Less>
void SortSmall(T* items, int n, Less less)
{
    // Equal elements keep their order because an item moves only past strictly greater ones. With
    // n of 0 or 1 nothing happens.
    for (int i = 1; i < n; ++i) {
        const T item = items[i];
        int j = i - 1;
        for (; j >= 0 && less(item, items[j]); --j) {
            items[j + 1] = items[j];
        }
        items[j + 1] = item;
    }
}

} // namespace

CLedAreaScreenPreview::CLedAreaScreenPreview() : m_clock(SteadyMs)
{}

CLedAreaScreenPreview::~CLedAreaScreenPreview()
{
    FreeWorkObjects(false);
}

// The same number means different effects per series: 3 is PushLeft in series 0 and PushRight in
// the others. A number outside the table falls back to showing the picture at once.
EntryRoutine CLedAreaScreenPreview::RoutineFor(int series, int effect)
{
    if (series == 0) {
        if (effect >= 0 && effect < int(kSeries0Table.size())) {
            return kSeries0Table[size_t(effect)];
        }
    } else if (effect >= 0 && effect < int(kSeries12Table.size())) {
        return kSeries12Table[size_t(effect)];
    }
    return EntryRoutine::ShowAtOnce;
}

// These routines close with CopyAWhole, so the picture left standing is the first one given to
// Init, not the second.
bool CLedAreaScreenPreview::EndsOnFirstPicture(EntryRoutine routine)
{
    return routine == R::RectToCentre || routine == R::CrossToCentre || routine == R::DiamondToCentre;
}

// Effect 0 has a table entry but is refused here, and with it by Start.
bool CLedAreaScreenPreview::IsAccepted(int series, int effect)
{
    return effect >= 1 && effect <= (series == 0 ? kLastAcceptedSeries0 : kLastAcceptedSeries12);
}

// The last index RoutineFor maps. For series other than 0 this is 51, one above the highest effect
// IsAccepted lets through.
int CLedAreaScreenPreview::LastTableEntry(int series)
{
    return series == 0 ? int(kSeries0Table.size()) - 1 : int(kSeries12Table.size()) - 1;
}

// An empty function restores the steady clock, so Step and Paint can call m_clock without testing
// it.
void CLedAreaScreenPreview::SetClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(SteadyMs);
}

// Old pictures are dropped before the size is checked, so a refused size also ends the previous
// transition. On false no work image remains, and Start then refuses too.
bool CLedAreaScreenPreview::Init(const QImage* first, const QImage* second, int width, int height)
{
    FreeWorkObjects(false);
    m_rcArea = QRect(0, 0, width, height);
    m_bStepDue = false;
    m_bLastStepTimed = false;
    // A transition needs at least one pixel; the shape routines divide by the width.
    if (width <= 0 || height <= 0 || width > kCoordLimit / 16 || height > kCoordLimit / 16) {
        return false;
    }
    m_first = PreparePicture(first, width, height);
    m_second = PreparePicture(second, width, height);
    // A deep copy: the routines overwrite the canvas while A must stay intact as their source.
    m_work = m_first.copy();
    if (m_first.isNull() || m_second.isNull() || m_work.isNull()) {
        FreeWorkObjects(false);
        return false;
    }
    return true;
}

// A refused start changes nothing. An accepted one computes its first frame at once, so the next
// Paint has something to show. The canvas is not reset here and goes on from what it holds.
bool CLedAreaScreenPreview::Start(int effect, int steps)
{
    if (!IsAccepted(m_nSeries, effect) || m_work.isNull()) {
        return false;
    }
    m_bFinished = false;
    // Negative counts become 0. With 0 steps the first call already finds i >= n and copies the
    // final picture, so no routine divides by the step count.
    m_nSteps = unsigned(std::clamp(steps, 0, kCoordLimit));
    m_nStep = 0;
    m_nPile = 0;
    m_nCount = 0;
    m_nCurEffect = effect;
    m_routine = RoutineFor(m_nSeries, effect);
    m_dPrevAngle = 0.0;
    m_bStepDue = false;
    m_bLastStepTimed = false;
    Step();
    return true;
}

bool CLedAreaScreenPreview::IsBlinds() const
{
    switch (m_routine) {
    case R::BlindsRowsUp:
    case R::BlindsRowsDown:
    case R::BlindsColumnsRight:
    case R::BlindsColumnsLeft: return true;
    default: return false;
    }
}

// Computes one frame and marks it as waiting; showing it is left to Paint.
void CLedAreaScreenPreview::Step()
{
    if (m_work.isNull()) {
        return;
    }
    // Decided before the routine runs, because RunRoutine advances m_nStep. The closing whole copy
    // of the blinds is not timed.
    const bool timed = IsBlinds() && m_nStep < m_nSteps;
    BindPlanes();
    RunRoutine(m_routine);
    if (timed) {
        m_lastTimedStepMs = m_clock();
    }
    m_bLastStepTimed = timed;
    m_bFrameReady = true;
}

// Returns whether a waiting frame was handed out in this call, not whether the transition goes on.
// With 2 steps, three calls show frames: steps 0 and 1, then the final picture. The third call
// also finishes the run, and the fourth returns false.
bool CLedAreaScreenPreview::Paint(QImage& target, const QRect& dest)
{
    bool drew = false;
    if (m_bFrameReady) {
        const QImage& frame = Output();
        const int W = m_rcArea.width();
        const int H = m_rcArea.height();
        const QRect clip = dest.intersected(target.rect());
        const QImage::Format format = target.format();
        const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                            format == QImage::Format_ARGB32_Premultiplied;
        if (!clip.isEmpty() && direct) {
            const bool exact = dest.width() == W && dest.height() == H;
            for (int y = clip.top(); y <= clip.bottom(); ++y) {
                // The product is taken in 64 bits so that large sizes cannot overflow. A 16-row
                // frame in a 64-row target takes target row 10 from frame row 10 * 16 / 64 = 2.
                const int sy = exact ? y - dest.top() : int(std::int64_t(y - dest.top()) * H / dest.height());
                const auto* src = reinterpret_cast<const QRgb*>(frame.constScanLine(sy));
                auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
                if (exact) {
                    // The source offset is the part of the destination cut off on the left, so a
                    // destination partly outside the target still shows the right columns.
                    std::memcpy(dst + clip.left(), src + (clip.left() - dest.left()),
                                size_t(clip.width()) * 4);
                    continue;
                }
                // Nearest neighbour: whole LED pixels are repeated or dropped, never blended.
                for (int x = clip.left(); x <= clip.right(); ++x) {
                    dst[x] = src[std::int64_t(x - dest.left()) * W / dest.width()];
                }
            }
        } else if (!clip.isEmpty()) {
            // Other pixel layouts go through the painter, still without smoothing.
            QPainter painter(&target);
            painter.drawImage(dest, frame);
        }
        // The frame counts as shown even if the destination lay wholly outside the target, so
        // playing goes on without a visible window.
        m_bFrameReady = false;
        drew = true;
    } else if (!m_bStepDue) {
        return false;
    }

    if (m_nStep <= m_nSteps) {
        // The blinds move one line per 100 ms; the ticks in between keep the shown frame.
        if (IsBlinds() && m_bLastStepTimed && m_clock() - m_lastTimedStepMs < kBlindsStepMs) {
            // Without this flag the next call would find no waiting frame and leave early. The
            // flag brings it back to the clock test until the time is up.
            m_bStepDue = true;
            return drew;
        }
        m_bStepDue = false;
        Step();
        return drew;
    }
    m_bStepDue = false;
    // Reached after the final picture has been shown. The pictures are released once, and with the
    // counters at 0 and no frame waiting, later calls return false.
    if (!m_bFinished) {
        FreeWorkObjects(false);
        m_bFinished = true;
    }
    m_nStep = 0;
    m_nPile = 0;
    m_nCount = 0;
    return drew;
}

// With keepOutput the canvas passes to m_out before the work images go, and a waiting frame stays
// waiting. Without it the output is dropped too, and the flag must fall with it.
void CLedAreaScreenPreview::FreeWorkObjects(bool keepOutput)
{
    if (keepOutput && !m_work.isNull()) {
        m_out = m_work;
    }
    m_first = QImage();
    m_second = QImage();
    m_work = QImage();
    if (!keepOutput) {
        m_out = QImage();
        m_bFrameReady = false;
    }
}

// --- drawing helpers --------------------------------------------------------------------------

void CLedAreaScreenPreview::BindPlanes()
{
    // The canvas is detached once per step (a caller may hold a copy of it); the routines
    // then write through these views without asking the images again.
    auto view = [](const QImage& img) {
        Plane p;
        p.rows = reinterpret_cast<const QRgb*>(img.constBits());
        // Strides are counted in pixels, not bytes, because the rows are addressed through QRgb
        // pointers.
        p.stride = img.bytesPerLine() / 4;
        p.width = img.width();
        p.height = img.height();
        return p;
    };
    m_a = view(m_first);
    m_b = view(m_second);
    // bits() may move the pixels to new memory, so it runs before the canvas view is taken. Draw
    // recognises a copy within the canvas by comparing these addresses.
    m_canvas = m_work.isNull() ? nullptr : reinterpret_cast<QRgb*>(m_work.bits());
    m_c = view(m_work);
}

// Copies the source columns [sx0, sx1) and rows [sy0, sy1) to (dx, dy), clipped to both images.
// The routines rely on this and pass ranges that are empty or reach outside.
void CLedAreaScreenPreview::Draw(const Plane& src, int sx0, int sx1, int sy0, int sy1, int dx, int dy)
{
    int w = sx1 - sx0;
    int h = sy1 - sy0;
    if (w <= 0 || h <= 0) {
        return;
    }
    // What is cut from the source start also moves the target, so the remaining pixels keep their
    // places: columns -2 to 4 drawn at 0 become columns 0 to 4 drawn at 2.
    if (sx0 < 0) {
        dx -= sx0;
        w += sx0;
        sx0 = 0;
    }
    if (sy0 < 0) {
        dy -= sy0;
        h += sy0;
        sy0 = 0;
    }
    w = std::min(w, src.width - sx0);
    h = std::min(h, src.height - sy0);
    // The same in the other direction: a target left of the canvas skips as many source columns.
    if (dx < 0) {
        sx0 -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy0 -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min(w, m_c.width - dx);
    h = std::min(h, m_c.height - dy);
    if (w <= 0 || h <= 0) {
        return;
    }
    const qsizetype dstStride = m_c.stride;
    const qsizetype srcStride = src.stride;
    QRgb* dst = m_canvas + dy * dstStride + dx;
    const QRgb* from = src.rows + sy0 * srcStride + sx0;
    const bool sameImage = src.rows == m_c.rows;
    if (w == 1 && !sameImage) {
        // Single columns are the common case of the column-wise routines.
        for (int r = 0; r < h; ++r, dst += dstStride, from += srcStride) {
            *dst = *from;
        }
        return;
    }
    // Within the canvas itself, rows moving down are copied from the bottom up.
    const bool upwards = sameImage && dy > sy0;
    for (int r = 0; r < h; ++r) {
        const int row = upwards ? h - 1 - r : r;
        // memmove, because a sideways shift within the canvas overlaps in its own row. The row
        // order above handles vertical shifts: moving rows 0 to 9 down by 2 from the top would
        // overwrite row 2 before it was read.
        std::memmove(dst + row * dstStride, from + row * srcStride, size_t(w) * 4);
    }
}

// Puts a part of B at its own place, the basic move of the routines that uncover B without
// shifting it.
void CLedAreaScreenPreview::CopyB(int x0, int x1, int y0, int y1)
{
    Draw(m_b, x0, x1, y0, y1, x0, y0);
}

void CLedAreaScreenPreview::CopyBRows(int y0, int y1)
{
    CopyB(0, m_rcArea.width(), y0, y1);
}

void CLedAreaScreenPreview::CopyBColumns(int x0, int x1)
{
    CopyB(x0, x1, 0, m_rcArea.height());
}

void CLedAreaScreenPreview::CopyBWhole()
{
    CopyB(0, m_rcArea.width(), 0, m_rcArea.height());
}

void CLedAreaScreenPreview::CopyAWhole()
{
    Draw(m_a, 0, m_rcArea.width(), 0, m_rcArea.height(), 0, 0);
}

// Writes a full canvas row as A, then B in [x0, x1), then A. With width 10, x0 = 3 and x1 = 7 the
// columns 3 to 6 come from B. An empty or inverted range gives the row of A alone.
void CLedAreaScreenPreview::ComposeRow(int y, int x0, int x1)
{
    const int W = m_c.width;
    if (y < 0 || y >= m_c.height) {
        return;
    }
    QRgb* row = m_canvas + y * m_c.stride;
    const QRgb* a = m_a.rows + y * m_a.stride;
    const QRgb* b = m_b.rows + y * m_b.stride;
    x0 = std::clamp(x0, 0, W);
    x1 = std::clamp(x1, x0, W);
    std::memcpy(row, a, size_t(x0) * 4);
    std::memcpy(row + x0, b + x0, size_t(x1 - x0) * 4);
    std::memcpy(row + x1, a + x1, size_t(W - x1) * 4);
}

// Positions outside either picture are skipped. The piling effects depend on this while their
// source row still lies beyond the edge.
void CLedAreaScreenPreview::CopyBPixel(int sx, int sy, int dx, int dy)
{
    if (sx < 0 || sy < 0 || sx >= m_b.width || sy >= m_b.height || dx < 0 || dy < 0 || dx >= m_c.width ||
        dy >= m_c.height) {
        return;
    }
    m_canvas[dy * m_c.stride + dx] = m_b.rows[sy * m_b.stride + sx];
}

void CLedAreaScreenPreview::FillBlackRows(int y0, int y1)
{
    for (int y = std::max(0, y0); y < std::min(y1, m_c.height); ++y) {
        FillPixels(m_canvas + y * m_c.stride, m_c.width, kBlack);
    }
}

// Shifts rows within the canvas. Rows left behind keep their old pixels, so callers that feed new
// material must overwrite them.
void CLedAreaScreenPreview::MoveRows(int y0, int y1, int toY)
{
    Draw(m_c, 0, m_rcArea.width(), y0, y1, 0, toY);
}

void CLedAreaScreenPreview::MoveColumns(int x0, int x1, int toX)
{
    Draw(m_c, x0, x1, 0, m_rcArea.height(), toX, 0);
}

CLedAreaScreenPreview::Fan CLedAreaScreenPreview::ScanPolygon(const QPoint* corners, int count) const
{
    // The fill of the raster painter without anti-aliasing: rows are sampled at their centres,
    // each edge crosses a row at a 16.16 fixed-point x (its slope cut to 16 fraction bits, its
    // x stepped by the slope from row to row) and the row's pixels from floor(x) on are past
    // the edge; edges are held between the canvas's left and right sides.
    const int W = m_rcArea.width(), H = m_rcArea.height();
    int minY = corners[0].y(), maxY = corners[0].y();
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, corners[i].y());
        maxY = std::max(maxY, corners[i].y());
    }
    // The lowest corner is exclusive: a polygon reaching down to y = H ends in row H - 1.
    const int top = std::max(0, minY), bottom = std::min(H - 1, maxY - 1);
    const qint64 right = qint64(W) << 16;
    Fan fan;
    for (int i = 0; i < count; ++i) {
        // The modulo joins the last corner to the first. Each edge is then turned to run
        // downwards, and the winding sign remembers its original direction.
        QPoint a = corners[i], b = corners[(i + 1) % count];
        int winding = 1;
        if (a.y() > b.y()) {
            std::swap(a, b);
            winding = -1;
        }
        const int iTop = std::max(top, a.y());
        const int iBottom = std::min(bottom, b.y() - 1);
        // Horizontal edges and edges wholly outside the canvas cover no row and are dropped.
        if (iTop > iBottom) {
            continue;
        }
        FanEdge& e = fan.edges[size_t(fan.count++)];
        e.top = iTop;
        e.bottom = iBottom;
        e.winding = winding;
        // Half a pixel is added to x in 16.16 form: x = 3 becomes 229376, which is 3.5.
        const qint64 aFP = 32768 + (qint64(a.x()) << 16);
        if (a.x() == b.x()) {
            e.x = std::clamp<qint64>(aFP, 0, right);
            e.slope = 0;
        } else {
            const double slope = double(b.x() - a.x()) / double(b.y() - a.y());
            e.slope = qint64(slope * 65536.0);
            // Moves x from the edge's upper end to the centre of its first visible row. From (0,
            // 0) to (4, 8) the slope is 32768, row 0 is crossed at 0.75 and row 1 at 1.25, giving
            // pixels 0 and 1.
            e.x = aFP + ((e.slope * ((qint64(iTop) << 16) + 32768 - (qint64(a.y()) << 16))) >> 16);
        }
    }
    fan.right = right;
    return fan;
}

// Appends one polygon's spans to those already stored, so DrawFan resets the span counts before
// the first of its two calls.
void CLedAreaScreenPreview::AddFanSpans(const Fan& fan)
{
    // The crossings of each row, edge by edge; then per row in x order, the pixels between two
    // crossings filled where the windings so far do not cancel.
    const int H = m_rcArea.height();
    // The crossings are not cleared, only their counts; entries past a row's count are leftovers.
    m_fanCross.resize(size_t(H) * kFanEdges);
    m_fanCrossCount.assign(size_t(H), 0);
    for (int i = 0; i < fan.count; ++i) {
        const FanEdge& e = fan.edges[size_t(i)];
        qint64 x = e.x;
        for (int y = e.top; y <= e.bottom; ++y, x += e.slope) {
            const int k = m_fanCrossCount[size_t(y)]++;
            m_fanCross[size_t(y) * kFanEdges + size_t(k)] = {int(std::clamp<qint64>(x, 0, fan.right) >> 16),
                                                             e.winding};
        }
    }
    for (int y = 0; y < H; ++y) {
        std::pair<int, int>* cross = m_fanCross.data() + size_t(y) * kFanEdges;
        const int n = m_fanCrossCount[size_t(y)];
        SortSmall(cross, n, [](const auto& l, const auto& r) { return l.first < r.first; });
        int winding = 0;
        for (int i = 0; i + 1 < n; ++i) {
            winding += cross[i].second;
            const int from = cross[i].first, to = cross[i + 1].first;
            int& count = m_fanSpanCount[size_t(y)];
            // Zero-width spans are dropped, and a row stores at most kFanSpans of them, which
            // keeps the writes inside its slot.
            if (winding != 0 && to > from && count < kFanSpans) {
                m_fanSpans[size_t(y) * kFanSpans + size_t(count++)] = QPoint(from, to);
            }
        }
    }
}

void CLedAreaScreenPreview::DrawFan(const std::array<QPoint, 5>& first, int firstCount,
                                    const std::array<QPoint, 5>& second, int secondCount)
{
    // B with the two polygons black, each row written once.
    const int W = m_rcArea.width(), H = m_rcArea.height();
    m_fanSpans.resize(size_t(H) * kFanSpans);
    m_fanSpanCount.assign(size_t(H), 0);
    AddFanSpans(ScanPolygon(first.data(), firstCount));
    AddFanSpans(ScanPolygon(second.data(), secondCount));
    // The black row is kept between steps and rebuilt only when the width changes.
    if (m_blackRow.size() != size_t(W)) {
        m_blackRow.assign(size_t(W), kBlack);
    }
    for (int y = 0; y < H; ++y) {
        QPoint* spans = m_fanSpans.data() + size_t(y) * kFanSpans;
        const int n = m_fanSpanCount[size_t(y)];
        SortSmall(spans, n, [](const QPoint& l, const QPoint& r) { return l.x() < r.x(); });
        QRgb* row = m_canvas + y * m_c.stride;
        const QRgb* b = m_b.rows + y * m_b.stride;
        int x = 0;
        // x marks how far the row is written, so overlapping spans of the two polygons do no harm.
        // With width 10 and spans 0 to 3 and 7 to 10, the columns 3 to 6 show B and the rest is
        // black.
        for (int i = 0; i < n; ++i) {
            const int from = std::max(x, spans[i].x());
            const int to = spans[i].y();
            if (to <= from) {
                continue;
            }
            std::memcpy(row + x, b + x, size_t(from - x) * 4);
            std::memcpy(row + from, m_blackRow.data(), size_t(to - from) * 4);
            x = to;
        }
        std::memcpy(row + x, b + x, size_t(W - x) * 4);
    }
}

// Progress from 0 up to but not including 1. It needs m_nStep < m_nSteps, which the routines check
// first; that also keeps a step count of 0 out of the division.
double CLedAreaScreenPreview::Ratio() const
{
    return double(m_nStep) / double(m_nSteps);
}

// --- dispatch ---------------------------------------------------------------------------------

void CLedAreaScreenPreview::RunRoutine(EntryRoutine routine)
{
    // m_nStep measures progress towards m_nSteps, while m_nCount counts calls for the piling
    // effects, so the two can advance differently. Interleave moves two columns per call and
    // therefore uses up two steps.
    unsigned advance = 1;
    bool counts = false;
    switch (routine) {
    case R::ShowAtOnce: EffectShowAtOnce(); return;
    case R::PushLeft: EffectPushLeft(); break;
    case R::PushRight: EffectPushRight(); break;
    case R::PushUp: EffectPushUp(); break;
    case R::PushDown: EffectPushDown(); break;
    case R::CurtainLeft: EffectCurtainLeft(); break;
    case R::CurtainRight: EffectCurtainRight(); break;
    case R::CurtainUp: EffectCurtainUp(); break;
    case R::CurtainDown: EffectCurtainDown(); break;
    case R::OpenVertical: EffectOpenVertical(); break;
    case R::OpenHorizontal: EffectOpenHorizontal(); break;
    case R::CloseVertical: EffectCloseVertical(); break;
    case R::CloseHorizontal: EffectCloseHorizontal(); break;
    case R::Interleave:
        EffectInterleave();
        advance = 2;
        counts = true;
        break;
    case R::Snow: EffectSnow(), counts = true; break;
    case R::Bubbles: EffectBubbles(), counts = true; break;
    case R::LaserUp: EffectLaserUp(), counts = true; break;
    case R::LaserDown: EffectLaserDown(), counts = true; break;
    case R::LaserLeft: EffectLaserLeft(), counts = true; break;
    case R::LaserRight: EffectLaserRight(), counts = true; break;
    case R::RowsRise: EffectRowsRise(), counts = true; break;
    case R::RowsFall: EffectRowsFall(), counts = true; break;
    case R::ColumnsLeft: EffectColumnsLeft(), counts = true; break;
    case R::ColumnsRight: EffectColumnsRight(), counts = true; break;
    case R::BlindsRowsUp: EffectBlindsRowsUp(); break;
    case R::BlindsRowsDown: EffectBlindsRowsDown(); break;
    case R::BlindsColumnsRight: EffectBlindsColumnsRight(); break;
    case R::BlindsColumnsLeft: EffectBlindsColumnsLeft(); break;
    case R::FanVertical: EffectFanVertical(), counts = true; break;
    case R::FanHorizontal: EffectFanHorizontal(), counts = true; break;
    case R::Sweep90Left: EffectSweep90(false); break;
    case R::Sweep90Right: EffectSweep90(true); break;
    case R::Sweep180Left: EffectSweep180(false); break;
    case R::Sweep180Right: EffectSweep180(true); break;
    case R::Sweep360Left: EffectSweep360(false); break;
    case R::Sweep360Right: EffectSweep360(true); break;
    case R::DiagonalTopLeft: EffectDiagonal(false, false); break;
    case R::DiagonalTopRight: EffectDiagonal(true, false); break;
    case R::DiagonalBottomLeft: EffectDiagonal(false, true); break;
    case R::DiagonalBottomRight: EffectDiagonal(true, true); break;
    case R::CrossToCentre: EffectCrossToCentre(); break;
    case R::CrossFromCentre: EffectCrossFromCentre(); break;
    case R::DiamondToCentre: EffectDiamondToCentre(); break;
    case R::DiamondFromCentre: EffectDiamondFromCentre(); break;
    case R::RectToCentre: EffectRectToCentre(); break;
    case R::RectFromCentre: EffectRectFromCentre(); break;
    case R::CornerRectTopLeft: EffectCornerRect(false, false); break;
    case R::CornerRectTopRight: EffectCornerRect(true, false); break;
    case R::CornerRectBottomLeft: EffectCornerRect(false, true); break;
    case R::CornerRectBottomRight: EffectCornerRect(true, true); break;
    case R::SlideFromTopLeft: EffectSlideFromTopLeft(); break;
    case R::SlideFromTopRight: EffectSlideFromTopRight(); break;
    case R::SlideFromBottomLeft: EffectSlideFromBottomLeft(); break;
    case R::SlideFromBottomRight: EffectSlideFromBottomRight(); break;
    }
    // The counters advance after the drawing, so a routine sees 0 in its first step.
    m_nStep += advance;
    if (counts) {
        ++m_nCount;
    }
}

// --- routines ---------------------------------------------------------------------------------
// Each routine works while i < n; its step with i >= n copies B whole (the ToCentre ones A).

void CLedAreaScreenPreview::EffectShowAtOnce()
{
    CopyBWhole();
    // Jumps past the end, so the first Paint shows the picture and finishes. RunRoutine returns
    // without advancing for this one.
    m_nStep = m_nSteps + 1;
}

// Both pictures are redrawn from their originals, side by side, so rounding does not add up over
// the steps. With width 64 and ratio 0.25, x is 48: B's columns 0 to 15 land at 48 and A's columns
// 16 to 63 at 0. The first step shows A unmoved.
void CLedAreaScreenPreview::EffectPushLeft()
{
    const int W = m_rcArea.width(), H = m_rcArea.height();
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int x = ToInt((1.0 - Ratio()) * W);
    Draw(m_b, 0, W - x, 0, H, x, 0);
    Draw(m_a, W - x, W, 0, H, 0, 0);
}

// With width 64 and ratio 0.25, B's last 16 columns stand at the left and A starts at column 16.
void CLedAreaScreenPreview::EffectPushRight()
{
    const int W = m_rcArea.width(), H = m_rcArea.height();
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int d = ToInt(Ratio() * W);
    Draw(m_b, W - d, W, 0, H, 0, 0);
    Draw(m_a, 0, W - d, 0, H, d, 0);
}

// Uses i + 1, so the first step already moves and step n - 1 reaches y = H, which is B whole. With
// H = 16, n = 16 and i = 3, A starts at row 4 and B's rows 12 to 15 lie above it.
void CLedAreaScreenPreview::EffectPushDown()
{
    const int W = m_rcArea.width(), H = m_rcArea.height();
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int y = ToInt(H * (m_nStep + 1.0) / m_nSteps);
    Draw(m_a, 0, W, 0, H - y, 0, y);
    Draw(m_b, 0, W, H - y, H, 0, 0);
}

// The mirror of PushDown: with the same numbers y is 12, so A's rows 4 to 15 stand at the top and
// B's rows 0 to 3 below them.
void CLedAreaScreenPreview::EffectPushUp()
{
    const int W = m_rcArea.width(), H = m_rcArea.height();
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int y = ToInt((1.0 - (m_nStep + 1.0) / m_nSteps) * H);
    Draw(m_b, 0, W, 0, H - y, 0, y);
    Draw(m_a, 0, W, H - y, H, 0, 0);
}

// Repaints the whole uncovered band; the rest of the canvas still holds A from Init. With H = 16,
// n = 8 and i = 1 the rows 12 to 15 show B.
void CLedAreaScreenPreview::EffectCurtainUp()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const double f = (m_nStep + 1.0) / m_nSteps;
    CopyBRows(ToInt((1.0 - f) * m_rcArea.height()), m_rcArea.height());
}

void CLedAreaScreenPreview::EffectCurtainDown()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const double f = (m_nStep + 1.0) / m_nSteps;
    CopyBRows(0, ToInt(f * m_rcArea.height()));
}

void CLedAreaScreenPreview::EffectCurtainLeft()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const double f = (m_nStep + 1.0) / m_nSteps;
    CopyBColumns(ToInt((1.0 - f) * m_rcArea.width()), m_rcArea.width());
}

void CLedAreaScreenPreview::EffectCurtainRight()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const double f = (m_nStep + 1.0) / m_nSteps;
    const int W = m_rcArea.width();
    // The covered part is truncated, not the uncovered one, so the band has the same width as in
    // CurtainLeft. With width 10 and f = 0.25 it has 10 - 7 = 3 columns, where truncating f * W
    // would give 2.
    CopyBColumns(0, W - ToInt((1.0 - f) * W));
}

// The opening spreads from the middle: width 64 and ratio 0.25 give columns 24 to 39. At step 0 an
// even width shows nothing of B, an odd one its middle column.
void CLedAreaScreenPreview::EffectOpenHorizontal()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width();
    const double e = (1.0 - Ratio()) * W;
    CopyBColumns(ToInt(e / 2), W - ToInt(e / 2));
}

void CLedAreaScreenPreview::EffectOpenVertical()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int H = m_rcArea.height();
    const double e = (1.0 - Ratio()) * H;
    CopyBRows(ToInt(e / 2), H - ToInt(e / 2));
}

// B closes in from both sides: width 64 and ratio 0.25 give columns 0 to 7 and 56 to 63.
void CLedAreaScreenPreview::EffectCloseHorizontal()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width();
    const int k = ToInt(Ratio() * W / 2);
    CopyBColumns(0, k);
    CopyBColumns(W - k, W);
}

void CLedAreaScreenPreview::EffectCloseVertical()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int H = m_rcArea.height();
    const int k = ToInt(Ratio() * H / 2);
    CopyBRows(0, k);
    CopyBRows(H - k, H);
}

// Adds row i of each band per step; rows from earlier steps stay on the canvas. The loop covers
// whole bands only, so rows below the last one are not reached while i is under kBlindsBand and
// then arrive with the final copy.
void CLedAreaScreenPreview::EffectBlindsRowsDown()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int i = int(m_nStep);
    for (int j = 0; j < m_rcArea.height() / kBlindsBand; ++j) {
        CopyBRows(kBlindsBand * j + i, kBlindsBand * j + i + 1);
    }
}

void CLedAreaScreenPreview::EffectBlindsColumnsRight()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int i = int(m_nStep);
    // The extra pass with j equal to the quotient serves a narrower band at the right edge.
    // Columns beyond the canvas are clipped.
    for (int j = 0; j <= m_rcArea.width() / kBlindsBand; ++j) {
        CopyBColumns(kBlindsBand * j + i, kBlindsBand * j + i + 1);
    }
}

void CLedAreaScreenPreview::EffectBlindsRowsUp()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int i = int(m_nStep);
    // Rows are filled upwards from each band's start. For j = 0 only i = 0 lies on the canvas;
    // later steps give negative rows, which are clipped.
    for (int j = 0; j <= m_rcArea.height() / kBlindsBand; ++j) {
        CopyBRows(kBlindsBand * j - i, kBlindsBand * j - i + 1);
    }
}

void CLedAreaScreenPreview::EffectBlindsColumnsLeft()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int i = int(m_nStep);
    // Starts at 1 because columns left of 0 would be clipped anyway. Column 0 itself is first
    // reached when i equals kBlindsBand, or else by the final copy.
    for (int j = 1; j <= m_rcArea.width() / kBlindsBand; ++j) {
        CopyBColumns(kBlindsBand * j - i, kBlindsBand * j - i + 1);
    }
}

// B is uncovered in place from one corner, both sides growing in step with the progress. Two
// corners truncate the start and others the size: width 10 and f = 0.25 start at column 7 from the
// top right but at column 8 from the bottom right.
void CLedAreaScreenPreview::EffectCornerRect(bool fromRight, bool fromBottom)
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const double f = (m_nStep + 1.0) / m_nSteps;
    const int w = ToInt(f * W);
    const int v = ToInt(f * H);
    if (!fromRight && !fromBottom) {
        CopyB(0, w, 0, v);
    } else if (fromRight && !fromBottom) {
        CopyB(ToInt((1.0 - f) * W), W, 0, v);
    } else if (!fromRight) {
        CopyB(0, w, ToInt((1.0 - f) * H), H);
    } else {
        CopyB(W - w, W, H - v, H);
    }
}

void CLedAreaScreenPreview::EffectDiagonal(bool fromRight, bool fromBottom)
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int f = ToInt(Ratio() * (W + H));
    // Column k (k <= W, k < f) gets min(H, f - k) rows from its edge, so the row at distance y from
    // the edge holds the columns k < f - y: one span per row.
    for (int y = 0; y < H; ++y) {
        // From the right, distance 0 stands for column W, just off the canvas, so one column fewer
        // is seen than from the left. With W = 8 and a span of 3, columns 6 to 8 are asked for and
        // 6 and 7 are drawn.
        const int span = std::clamp(f - y, 0, W + 1);
        const int row = fromBottom ? H - 1 - y : y;
        if (fromRight) {
            CopyB(W - span + 1, W + 1, row, row + 1);
        } else {
            CopyB(0, span, row, row + 1);
        }
    }
}

// B itself moves, with its far corner leading, while uncovered parts of A stay still. For 64 x 16
// and f = 0.25, B's columns 48 to 63 of rows 12 to 15 appear at (0, 0).
void CLedAreaScreenPreview::EffectSlideFromTopLeft()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const double f = (m_nStep + 1.0) / m_nSteps;
    const int w = ToInt(f * W), v = ToInt(f * H);
    Draw(m_b, W - w, W, H - v, H, 0, 0);
}

void CLedAreaScreenPreview::EffectSlideFromTopRight()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const double f = (m_nStep + 1.0) / m_nSteps;
    const int v = ToInt(f * H);
    const int x = ToInt((1.0 - f) * W);
    // B's lower left part enters at the right edge: with 64 x 16 and f = 0.25 its columns 0 to 15
    // of rows 12 to 15 land at (48, 0).
    Draw(m_b, 0, W - x, H - v, H, x, 0);
}

void CLedAreaScreenPreview::EffectSlideFromBottomLeft()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const double f = (m_nStep + 1.0) / m_nSteps;
    const int w = ToInt(f * W);
    const int y = ToInt((1.0 - f) * H);
    Draw(m_b, W - w, W, 0, H - y, 0, y);
}

void CLedAreaScreenPreview::EffectSlideFromBottomRight()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const double f = (m_nStep + 1.0) / m_nSteps;
    const int w = ToInt(f * W), v = ToInt(f * H);
    // B's upper left part enters from the far corner; the target shrinks by exactly the size
    // shown, so its edges meet the canvas edges.
    Draw(m_b, 0, w, 0, v, W - w, H - v);
}

void CLedAreaScreenPreview::EffectRectFromCentre()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    // For 64 x 16 at ratio 0.5 the columns 14 to 49 and the rows 4 to 11 are copied. Near the end
    // the left bound turns negative and is clipped.
    const double e = 1.0 - Ratio();
    // Two pixels wider than the shape on each side.
    CopyB(ToInt(e * W / 2 - 2), W + ToInt(2 - e * W / 2), ToInt(e * H / 2), H - ToInt(e * H / 2));
}

// Begins with B whole, since at ratio 0 the rectangle spans the canvas, and uncovers A from the
// edges inwards. The canvas has to be rebuilt at each step, because B drawn earlier would
// otherwise remain outside the smaller rectangle.
void CLedAreaScreenPreview::EffectRectToCentre()
{
    if (m_nStep >= m_nSteps) {
        CopyAWhole();
        return;
    }
    // A with a shrinking rectangle of B, each row written once.
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const double q = Ratio();
    const int x0 = ToInt(q * W / 2), x1 = W - ToInt(q * W / 2);
    const int y0 = ToInt(q * H / 2), y1 = H - ToInt(q * H / 2);
    for (int y = 0; y < H; ++y) {
        const bool inside = y >= y0 && y < y1;
        ComposeRow(y, inside ? x0 : 0, inside ? x1 : 0);
    }
}

void CLedAreaScreenPreview::EffectCrossFromCentre()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const double e = 1.0 - Ratio();
    // Both bars are simply painted over the canvas; A remains in the four corners until the
    // closing copy.
    CopyBColumns(ToInt(e * W / 2), W - ToInt(e * W / 2));
    CopyBRows(ToInt(e * H / 2), H - ToInt(e * H / 2));
}

void CLedAreaScreenPreview::EffectCrossToCentre()
{
    if (m_nStep >= m_nSteps) {
        CopyAWhole();
        return;
    }
    // A with two shrinking bars of B: the rows of the horizontal bar are B whole, the other
    // rows A with the vertical bar's columns of B.
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const double q = Ratio();
    const int x0 = ToInt(q * W / 2), x1 = W - ToInt(q * W / 2);
    const int y0 = ToInt(q * H / 2), y1 = H - ToInt(q * H / 2);
    for (int y = 0; y < H; ++y) {
        const bool bar = y >= y0 && y < y1;
        ComposeRow(y, bar ? 0 : x0, bar ? W : x1);
    }
}

void CLedAreaScreenPreview::EffectDiamondFromCentre()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width();
    const double r = Ratio() * W;
    const double t = double(m_rcArea.height()) / W;
    // Columns cx + m and cx - m get rows [cy - a, cy + a) with a = trunc(t*r - t*m), m = trunc(r) ... 0.
    m_halfHeights.clear();
    // The list is indexed by the distance from the centre column and must not rise, as
    // CopyBDiamond searches it by bisection. For 8 x 4 at ratio 0.5, r is 4, t is 0.5 and the
    // heights are 2, 1, 1, 0, 0.
    for (int m = 0; m <= ToInt(r); ++m) {
        m_halfHeights.push_back(ToInt(t * r - t * m));
    }
    CopyBDiamond(false);
}

void CLedAreaScreenPreview::EffectDiamondToCentre()
{
    if (m_nStep >= m_nSteps) {
        CopyAWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int hw = W / 2, hh = H / 2;
    const double g = W * (1.0 - Ratio());
    // g shrinks from W towards 0; columns beyond half the width would lie off the canvas, so k
    // stops there. For 8 x 4 step 0 gives height 2 in the distances 0 to 4, which covers the
    // picture with B.
    const int k = hw < g ? hw : ToInt(g);
    const double t = double(H) / W;
    // Columns cx + m and cx - m get rows [cy - a, cy + a) with a = min(hh, trunc(g*t - t*m)), m = k ... 0.
    m_halfHeights.clear();
    for (int m = 0; m <= k; ++m) {
        m_halfHeights.push_back(std::min(hh, ToInt(g * t - t * m)));
    }
    CopyBDiamond(true);
}

// The half heights shrink away from the centre column, so each row holds one centred span: the
// columns whose half height reaches that row. Over A, the rest of each row is A.
void CLedAreaScreenPreview::CopyBDiamond(bool overA)
{
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int cx = W / 2, cy = H / 2;
    for (int y = 0; y < H; ++y) {
        // A column reaches the rows cy - a to cy + a - 1, so rows from the centre down need one
        // more than their distance. With heights 2, 1, 1, 0, 0 and the centre (4, 2), row 1 needs
        // 1 and shows columns 2 to 6, while row 0 needs 2 and shows column 4.
        const int need = y < cy ? cy - y : y - cy + 1;
        const auto end = std::partition_point(m_halfHeights.begin(), m_halfHeights.end(),
                                              [need](int a) { return a >= need; });
        const int reach = int(end - m_halfHeights.begin());
        if (overA) {
            ComposeRow(y, reach > 0 ? cx - reach + 1 : 0, reach > 0 ? cx + reach : 0);
        } else if (reach > 0) {
            CopyB(cx - reach + 1, cx + reach, y, y + 1);
        }
    }
}

// Turns a ray once around the centre, starting straight up, and paints the part of the current
// quadrant it has passed. Finished quadrants stay on the canvas, so the steps must run in order
// from a canvas holding A.
void CLedAreaScreenPreview::EffectSweep360(bool clockwise)
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int cx = W / 2, cy = H / 2, hw = W / 2, hh = H / 2;
    const double a = Ratio() * kFullTurn;
    bool crossed = false;
    for (double boundary : {kQuarterTurn, kHalfTurn, kThreeQuarterTurn}) {
        // A step can jump over a quadrant boundary, leaving the last slice of the old quadrant
        // unpainted. With 10 steps the angle goes from 1.257 to 1.885 past the quarter turn, and
        // the first quadrant is then filled whole.
        crossed = crossed || (m_dPrevAngle < boundary && a >= boundary);
    }
    m_dPrevAngle = a;
    // Columns between the vertical centre line and the ray, r rows from the centre, capped at half
    // the width. A tangent of 0.5 gives 4 columns at r = 8.
    auto w = [hw](int r, double x) { return std::min(hw, ToInt(r * std::tan(x))); };
    // Quadrants in the order the ray passes them.
    const QRect topLeft(0, 0, hw, hh), topRight(hw, 0, hw, hh);
    const QRect bottomLeft(0, hh, hw, hh), bottomRight(hw, hh, hw, hh);
    auto quadrant = [this](const QRect& q) {
        CopyB(q.left(), q.left() + q.width(), q.top(), q.top() + q.height());
    };
    const QRect& first = clockwise ? topRight : topLeft;
    const QRect& second = clockwise ? bottomRight : bottomLeft;
    const QRect& third = clockwise ? bottomLeft : bottomRight;

    if (a < kQuarterTurn) {
        for (int r = hh; r >= 0; --r) {
            const int o = w(r, a);
            clockwise ? CopyB(cx, cx + o, cy - r, cy - r + 1) : CopyB(cx - o, cx, cy - r, cy - r + 1);
        }
    } else if (a == kQuarterTurn) {
        quadrant(first);
    } else if (a < kHalfTurn) {
        if (crossed) {
            quadrant(first);
        }
        for (int r = hh; r >= 0; --r) {
            // In this quadrant the angle is taken from the downward vertical, so the offset
            // shrinks as the ray sinks and the swept part lies on the outer side of it.
            const int o = w(r, kHalfTurn - a);
            clockwise ? CopyB(cx + o, cx + hw, cy + r, cy + r + 1) : CopyB(0, hw - o, cy + r, cy + r + 1);
        }
    } else if (a == kHalfTurn) {
        quadrant(second);
    } else if (a < kThreeQuarterTurn) {
        if (crossed) {
            quadrant(second);
        }
        for (int r = hh; r >= 0; --r) {
            const int o = w(r, a - kHalfTurn);
            clockwise ? CopyB(cx - o, cx, cy + r, cy + r + 1) : CopyB(cx, cx + o, cy + r, cy + r + 1);
        }
    } else if (a == kThreeQuarterTurn) {
        quadrant(third);
    } else if (a < kFullTurn) {
        if (crossed) {
            quadrant(third);
        }
        for (int r = hh; r >= 0; --r) {
            const int o = w(r, kFullTurn - a);
            clockwise ? CopyB(0, hw - o, cy - r, cy - r + 1) : CopyB(cx + o, cx + hw, cy - r, cy - r + 1);
        }
    }
}

// Two opposite rays turn by half a circle together, so each row distance paints one strip above
// and one below the centre. The ratio stays below 1, so after the quarter turn no upper limit
// needs testing.
void CLedAreaScreenPreview::EffectSweep180(bool clockwise)
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int cx = W / 2, cy = H / 2, hw = W / 2, hh = H / 2;
    const double a = Ratio() * kHalfTurn;
    const bool crossed = m_dPrevAngle < kQuarterTurn && a >= kQuarterTurn;
    m_dPrevAngle = a;
    auto w = [hw](int r, double x) { return std::min(hw, ToInt(r * std::tan(x))); };
    auto quadrants = [&] {
        if (clockwise) {
            CopyB(hw, 2 * hw, 0, hh);
            CopyB(0, hw, hh, 2 * hh);
        } else {
            CopyB(0, hw, 0, hh);
            CopyB(hw, 2 * hw, hh, 2 * hh);
        }
    };
    if (a < kQuarterTurn) {
        for (int r = hh; r >= 0; --r) {
            const int o = w(r, a);
            const int yu = cy - r, yd = cy + r;
            if (clockwise) {
                CopyB(cx, cx + o, yu, yu + 1);
                CopyB(cx - o, cx, yd, yd + 1);
            } else {
                CopyB(cx - o, cx, yu, yu + 1);
                CopyB(cx, cx + o, yd, yd + 1);
            }
        }
    } else if (a == kQuarterTurn) {
        quadrants();
    } else {
        // As in the full sweep, a jump across the quarter turn first completes the two quadrants
        // left behind.
        if (crossed) {
            quadrants();
        }
        for (int r = hh; r >= 0; --r) {
            const int o = w(r, kHalfTurn - a);
            const int yu = cy - r, yd = cy + r;
            if (clockwise) {
                CopyB(cx + o, cx + hw, yd, yd + 1);
                CopyB(0, hw - o, yu, yu + 1);
            } else {
                CopyB(0, hw - o, yd, yd + 1);
                CopyB(cx + o, cx + hw, yu, yu + 1);
            }
        }
    }
}

void CLedAreaScreenPreview::EffectSweep90(bool clockwise)
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int cx = W / 2, cy = H / 2, hw = W / 2, hh = H / 2;
    // Four rays each turn through one quarter. d is the tangent of the angle covered so far and
    // grows from 0 without limit, which is why the lengths derived from it are capped.
    const double d = std::tan(Ratio() * kHalfTurn * 0.5);
    // At the first step the wedge has no width: nothing is drawn (k / d has no value there).
    if (!(d > 0.0)) {
        return;
    }
    // First loop, k = 0 ... min(hw, trunc(d*hh)): g = trunc(k/d); the leading column cx + lead*k gets
    // rows [0, hh - g), the trailing column cx - lead*k rows [cy + g, cy + hh). Second loop,
    // k = 0 ... hw - 1: len2 = min(hh, trunc(d*k)); the leading column gets rows [cy, cy + len2), the
    // trailing one rows [cy - len2, cy). g and len2 grow with k, so every row takes one span of k
    // from each part, found by bisection.
    const int lead = clockwise ? 1 : -1;
    const int kLast = std::min(hw, ToInt(d * hh));
    // m_halfHeights and m_spans serve as scratch lists here and are refilled at each step. With d
    // = 0.5, g is 6 for k = 3 and len2 is 2 for k = 5.
    m_halfHeights.clear();
    for (int k = 0; k <= kLast; ++k) {
        m_halfHeights.push_back(ToInt(k / d));
    }
    m_spans.clear();
    for (int k = 0; k < hw; ++k) {
        m_spans.push_back(std::min(hh, ToInt(d * k)));
    }
    // Columns cx + side*k for k in [k0, k1) of row y.
    auto copySpan = [&](int y, int side, int k0, int k1) {
        if (k1 <= k0) {
            return;
        }
        if (side > 0) {
            CopyB(cx + k0, cx + k1, y, y + 1);
        } else {
            // The mirrored columns run backwards, so the ends swap and shift by one: with cx = 32,
            // k from 0 to 2 means columns 30 to 32.
            CopyB(cx - k1 + 1, cx - k0 + 1, y, y + 1);
        }
    };
    // g and len2 never fall as k grows, so each boundary moves one way from row to row: the
    // boundaries are walked, not searched.
    const std::vector<int>& g = m_halfHeights;
    const std::vector<int>& len2 = m_spans;
    const int gCount = int(g.size()), lCount = int(len2.size());
    int leadAbove = gCount, trailAbove = lCount; // shrink as the rows go down to the centre
    int trailBelow = 0, leadBelow = 0;           // grow as the rows go down from the centre
    for (int y = 0; y < H; ++y) {
        if (y < cy) {
            // Leading column above the centre: hh - g > y.
            while (leadAbove > 0 && !(hh - g[size_t(leadAbove - 1)] > y)) {
                --leadAbove;
            }
            copySpan(y, lead, 0, leadAbove);
            // Trailing column above the centre: len2 >= cy - y.
            while (trailAbove > 0 && len2[size_t(trailAbove - 1)] >= cy - y) {
                --trailAbove;
            }
            copySpan(y, -lead, trailAbove, hw);
        } else if (y < cy + hh) {
            // Trailing column below the centre: g <= y - cy.
            while (trailBelow < gCount && g[size_t(trailBelow)] <= y - cy) {
                ++trailBelow;
            }
            copySpan(y, -lead, 0, trailBelow);
            // Leading column below the centre: len2 > y - cy.
            while (leadBelow < lCount && len2[size_t(leadBelow)] <= y - cy) {
                ++leadBelow;
            }
            copySpan(y, lead, leadBelow, hw);
        }
    }
}

// Shows B through two wedges that open from the vertical centre line over black; A does not
// appear. First the black parts keep the left and right sides with corners sliding outwards, then
// they are triangles whose bases shrink. For 64 x 32 the black covers everything at i = 0, the
// bases span rows 8 to 24 at i = 40, and nothing is left at i = 48.
void CLedAreaScreenPreview::EffectFanVertical()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int p = (W + 1) / 2, q = (H + 1) / 2;
    const int i = int(m_nStep);
    if (i < p) {
        DrawFan({QPoint(p - i, 0), QPoint(0, 0), QPoint(0, H), QPoint(p - i, H), QPoint(p, q)}, 5,
                {QPoint(p + i, 0), QPoint(W, 0), QPoint(W, H), QPoint(p + i, H), QPoint(p, q)}, 5);
    } else {
        DrawFan({QPoint(0, i - p), QPoint(p, q), QPoint(0, p + H - i)}, 3,
                {QPoint(W, i - p), QPoint(p, q), QPoint(W, p + H - i)}, 3);
    }
}

// The same with the axes exchanged: the wedges open from the horizontal centre line, and the
// triangles stand on the top and bottom edges. For 64 x 32 the second phase starts at i = 16, and
// at i = 24 the bases span columns 8 to 56.
void CLedAreaScreenPreview::EffectFanHorizontal()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int p = (W + 1) / 2, q = (H + 1) / 2;
    const int i = int(m_nStep);
    if (i < q) {
        DrawFan({QPoint(0, q - i), QPoint(0, 0), QPoint(W, 0), QPoint(W, q - i), QPoint(p, q)}, 5,
                {QPoint(0, q + i), QPoint(0, H), QPoint(W, H), QPoint(W, q + i), QPoint(p, q)}, 5);
    } else {
        DrawFan({QPoint(i - q, 0), QPoint(p, q), QPoint(q + W - i, 0)}, 3,
                {QPoint(i - q, H), QPoint(p, q), QPoint(q + W - i, H)}, 3);
    }
}

// Row src of B is drawn out over all rows above it, and the next step leaves it standing in its
// place. With H = 16, step 1 spreads row 15 over rows 0 to 15 and step 2 row 14 over 0 to 14. Step
// 0 gives src = H and draws nothing.
void CLedAreaScreenPreview::EffectLaserUp()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int src = H - int(m_nStep);
    if (src < 0 || src >= H) {
        return;
    }
    for (int y = 0; y <= src; ++y) {
        Draw(m_b, 0, W, src, src + 1, 0, y);
    }
}

void CLedAreaScreenPreview::EffectLaserDown()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int src = int(m_nStep);
    if (src >= H) {
        return;
    }
    // Rows below src are covered as well and corrected by the later steps; the pass with y = H is
    // clipped by Draw.
    for (int y = src; y <= H; ++y) {
        Draw(m_b, 0, W, src, src + 1, 0, y);
    }
}

void CLedAreaScreenPreview::EffectLaserLeft()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int src = W - int(m_nStep);
    // FillPixels writes straight to the canvas without clipping, so src must be a valid column
    // before the loop.
    if (src < 0 || src >= W) {
        return;
    }
    // Column src of B smeared over columns 0 ... src.
    for (int y = 0; y < H; ++y) {
        FillPixels(m_canvas + y * m_c.stride, src + 1, m_b.rows[y * m_b.stride + src]);
    }
}

void CLedAreaScreenPreview::EffectLaserRight()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int src = int(m_nStep);
    if (src >= W) {
        return;
    }
    // Column src of B smeared over columns src ... W - 1.
    for (int y = 0; y < H; ++y) {
        // The fill starts at src and runs for W - src pixels, exactly to the end of the row.
        FillPixels(m_canvas + y * m_c.stride + src, W - src, m_b.rows[y * m_b.stride + src]);
    }
}

// B's even columns slide in from the right and its odd ones from the left, for an even width. With
// W = 64 and s = 4, columns 0 and 2 stand at 60 and 62, and column 63 stands at 1; the column
// asked for at 65 is clipped.
void CLedAreaScreenPreview::EffectInterleave()
{
    const int s = int(m_nStep);
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    int x = W - s;
    for (int k = s; k > 0; k -= 2) {
        const int fromRight = k + W - s + 1;
        Draw(m_b, fromRight, fromRight + 1, 0, H, k - 1, 0);
        Draw(m_b, s - k, s - k + 1, 0, H, x, 0);
        x += 2;
    }
}

// Piling: falling material moves down two rows per step; once the first pieces land, the rows above
// the settled height keep falling and every third step settles two more rows of B at the bottom.
void CLedAreaScreenPreview::SettleRowsDown()
{
    const int H = m_rcArea.height();
    const unsigned c = m_nCount;
    // Unsigned as the cards compute it: below two rows the first branch always applies.
    if (c < static_cast<unsigned>(H / 2 - 1)) {
        // Before anything lands, only the rows filled so far move: at c = 3 the rows 0 to 7 go
        // down by two.
        MoveRows(0, int(2 * c + 2), 2);
    } else {
        MoveRows(0, H - m_nPile - 1, 2);
        // With H = 16, row 15 settles at c = 9, where the second row asked for is clipped, and
        // rows 13 and 14 settle at c = 12. m_nPile is 2 and then 4, and the rows it covers are not
        // moved again.
        if (c % 3 == 0) {
            CopyBRows(H - m_nPile - 1, H - m_nPile + 1);
            m_nPile += 2;
        }
    }
    // When the pile reaches the top, the two entry rows get B as well, since Snow and RowsFall
    // blacken them at each step.
    if (m_nPile >= H) {
        CopyBRows(0, 2);
    }
}

// The pile grows from the top here, so m_nPile is also the first free row. With H = 16 the
// material rises freely up to c = 7; rows 0 and 1 settle at c = 9, rows 2 and 3 at c = 12.
void CLedAreaScreenPreview::SettleRowsUp()
{
    const int H = m_rcArea.height();
    const unsigned c = m_nCount;
    if (c < unsigned(H / 2)) {
        MoveRows(2, H, 0);
    } else {
        MoveRows(m_nPile + 2, H, m_nPile);
        if (c % 3 == 0) {
            CopyBRows(m_nPile, m_nPile + 2);
            m_nPile += 2;
        }
    }
    if (m_nPile >= H - 2) {
        CopyBRows(H - 2, H);
    }
}

void CLedAreaScreenPreview::EffectSnow()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const unsigned c = m_nCount;
    // The shift in SettleRowsDown leaves old pixels in the top two rows. They are blackened before
    // the new flakes go in, and the shift comes last so that it carries these along.
    FillBlackRows(0, 2);
    // The source row climbs from the bottom by one every second step, and the two steps sharing it
    // take columns 0, 4, 8 and then 2, 6, 10. For c of 0 and 1 it equals H, so no flakes appear
    // yet.
    const int s = H - int(c / 2);
    for (int x = (c & 1) ? 2 : 0; x < W; x += 4) {
        CopyBPixel(x, s, x, 0);
        CopyBPixel(x + 1, s, x + 1, 1);
    }
    SettleRowsDown();
}

// Snow turned upside down: pieces enter in the bottom two rows, taken from B's top row onwards,
// and rise to a pile at the top.
void CLedAreaScreenPreview::EffectBubbles()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const unsigned c = m_nCount;
    FillBlackRows(H - 2, H);
    const int s = int(c / 2);
    for (int x = (c & 1) ? 2 : 0; x < W; x += 4) {
        CopyBPixel(x, s, x, H - 2);
        CopyBPixel(x + 1, s, x + 1, H - 1);
    }
    SettleRowsUp();
}

void CLedAreaScreenPreview::EffectRowsRise()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    // The source advances every second step while the canvas moves two rows per step, so the
    // rising material repeats rows of B until the pile replaces it with the true ones.
    const int s = int(m_nCount / 2);
    Draw(m_b, 0, W, s, s + 1, 0, H - 2);
    Draw(m_b, 0, W, s + 1, s + 2, 0, H - 1);
    SettleRowsUp();
}

void CLedAreaScreenPreview::EffectRowsFall()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const int s = H - int(m_nCount / 2);
    // Needed because s starts at H: for c of 0 and 1 both source rows are outside B, and for c of
    // 2 and 3 only the first is inside, so the rest of the entry rows must be black.
    FillBlackRows(0, 2);
    Draw(m_b, 0, W, s, s + 1, 0, 0);
    Draw(m_b, 0, W, s + 1, s + 2, 0, 1);
    SettleRowsDown();
}

void CLedAreaScreenPreview::EffectColumnsLeft()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const unsigned c = m_nCount;
    const int s = int(c / 2);
    // Both entry columns take the same column of B, so the moving material is doubled in width
    // until the pile settles.
    Draw(m_b, s, s + 1, 0, H, W - 2, 0);
    Draw(m_b, s, s + 1, 0, H, W - 1, 0);
    if (c < unsigned(W / 2)) {
        MoveColumns(2, W, 0);
    } else {
        // Settled columns stay out of the shift. With W = 64 the first pair, columns 0 and 1,
        // settles at c = 33, and another follows every third step.
        MoveColumns(m_nPile + 2, W, m_nPile);
        if (c % 3 == 0) {
            CopyBColumns(m_nPile, m_nPile + 2);
            m_nPile += 2;
        }
    }
    // Once the pile reaches the entry columns, they get their own pixels of B in place of the
    // moving material.
    if (m_nPile >= W - 2) {
        CopyBColumns(W - 2, W);
    }
}

void CLedAreaScreenPreview::EffectColumnsRight()
{
    if (m_nStep >= m_nSteps) {
        CopyBWhole();
        return;
    }
    const int W = m_rcArea.width(), H = m_rcArea.height();
    const unsigned c = m_nCount;
    // Starts at the last column, inside B from the first step, and moves left by one every second
    // step.
    const int s = W - int(c / 2) - 1;
    Draw(m_b, s, s + 1, 0, H, 0, 0);
    Draw(m_b, s, s + 1, 0, H, 1, 0);
    if (c < unsigned(W / 2)) {
        MoveColumns(0, W - 2, 2);
    } else {
        // Mirrors ColumnsLeft with the pile at the right edge: for W = 64 the columns 62 and 63
        // settle at c = 33, and the shift then ends short of them.
        MoveColumns(0, W - m_nPile - 2, 2);
        if (c % 3 == 0) {
            CopyBColumns(W - m_nPile - 2, W - m_nPile);
            m_nPile += 2;
        }
    }
    if (m_nPile >= W - 2) {
        CopyBColumns(0, 2);
    }
}
