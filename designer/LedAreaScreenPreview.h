// The entry-effect engine of an area preview window: composes the frames that take the area from a
// first picture to a second one with one of the controller cards' entry effects.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The drawing routines; each one performs one step of its effect on the canvas.
enum class EntryRoutine : std::uint8_t
{
    ShowAtOnce,
    PushLeft,
    PushRight,
    PushUp,
    PushDown,
    CurtainLeft,
    CurtainRight,
    CurtainUp,
    CurtainDown,
    OpenVertical,
    OpenHorizontal,
    CloseVertical,
    CloseHorizontal,
    Interleave,
    Snow,
    Bubbles,
    LaserUp,
    LaserDown,
    LaserLeft,
    LaserRight,
    RowsRise,
    RowsFall,
    ColumnsLeft,
    ColumnsRight,
    BlindsRowsUp,
    BlindsRowsDown,
    BlindsColumnsRight,
    BlindsColumnsLeft,
    FanVertical,
    FanHorizontal,
    Sweep90Left,
    Sweep90Right,
    Sweep180Left,
    Sweep180Right,
    Sweep360Left,
    Sweep360Right,
    DiagonalTopLeft,
    DiagonalTopRight,
    DiagonalBottomLeft,
    DiagonalBottomRight,
    CrossToCentre,
    CrossFromCentre,
    DiamondToCentre,
    DiamondFromCentre,
    RectToCentre,
    RectFromCentre,
    CornerRectTopLeft,
    CornerRectTopRight,
    CornerRectBottomLeft,
    CornerRectBottomRight,
    SlideFromTopLeft,
    SlideFromTopRight,
    SlideFromBottomLeft,
    SlideFromBottomRight,
};

// Driven by the preview window: Init with the two pictures, Start with effect and step count, then Paint
// on every 10 ms timer tick until IsFinished. Each Paint shows the frame composed by the previous step
// and composes the next one. Used on the interface thread only.
class CLedAreaScreenPreview
{
public:
    // Monotonic time in milliseconds; the blinds routines advance by it.
    using Clock = std::function<std::int64_t()>;
    static constexpr int kBlindsStepMs = 100;
    static constexpr int kBlindsBand = 16;

    CLedAreaScreenPreview();
    ~CLedAreaScreenPreview();
    CLedAreaScreenPreview(const CLedAreaScreenPreview&) = delete;
    CLedAreaScreenPreview& operator=(const CLedAreaScreenPreview&) = delete;

    // The routine a card series runs for an effect number (series 0: the classic list; any other value:
    // the list of series 1 and 2), and whether Start accepts the number on that series.
    static EntryRoutine RoutineFor(int series, int effect);
    static bool IsAccepted(int series, int effect);
    // The ToCentre routines end on the first picture instead of the second.
    static bool EndsOnFirstPicture(EntryRoutine routine);
    // Highest number with an entry in the series' table.
    static int LastTableEntry(int series);

    void SetSeries(int series) { m_nSeries = series; }
    int Series() const { return m_nSeries; }
    void SetClock(Clock clock);

    // Prepares a transition of width x height from first to second (null: black). The pictures are
    // taken from their top-left corner at their own scale; the engine keeps its own reference to them.
    bool Init(const QImage* first, const QImage* second, int width, int height);
    // Starts the effect and runs its first step; refused numbers (and a Start without a prepared
    // transition) change nothing and return false.
    bool Start(int effect, int steps);
    // One step of the running effect: draws on the canvas, which is the frame the next Paint shows.
    void Step();
    // One timer tick: shows the waiting frame in dest of target (stretched by nearest neighbour when
    // dest has another size) and composes the next one, or ends the transition after its last frame.
    // Returns whether a frame was drawn.
    bool Paint(QImage& target, const QRect& dest);
    void FreeWorkObjects(bool keepOutput);

    bool IsFinished() const { return m_bFinished; }
    // Play start marks the engine idle so that the window's state machine runs.
    void SetFinished(bool finished) { m_bFinished = finished; }
    bool IsFrameReady() const { return m_bFrameReady; }
    int CurrentEffect() const { return m_nCurEffect; }
    EntryRoutine CurrentRoutine() const { return m_routine; }
    unsigned StepIndex() const { return m_nStep; }
    unsigned Steps() const { return m_nSteps; }
    QRect Area() const { return m_rcArea; }
    // The canvas the routines draw on; null when no transition is prepared.
    const QImage& Canvas() const { return m_work; }
    // The frame the next Paint shows: the canvas as the last step left it (the canvas is only drawn
    // by Step, so it needs no second copy), or the frame kept by FreeWorkObjects(true).
    const QImage& Output() const { return m_work.isNull() ? m_out : m_work; }

private:
    void RunRoutine(EntryRoutine routine);
    bool IsBlinds() const;

    // A picture's pixels as the routines read them, bound once per step.
    struct Plane
    {
        const QRgb* rows = nullptr;
        qsizetype stride = 0; // in pixels
        int width = 0;
        int height = 0;
    };
    // One polygon edge as the raster painter fills it: active on rows [top, bottom], crossing
    // the first at x (16.16 fixed point), stepping by slope a row.
    struct FanEdge
    {
        qint64 x = 0;
        qint64 slope = 0;
        int top = 0;
        int bottom = 0;
        int winding = 0;
    };
    struct Fan
    {
        std::array<FanEdge, 5> edges;
        int count = 0;
        qint64 right = 0; // the canvas's right side, 16.16
    };

    void BindPlanes();
    // Drawing helpers: source rectangles are clipped to the source picture, destinations to the canvas.
    void Draw(const Plane& src, int sx0, int sx1, int sy0, int sy1, int dx, int dy);
    void CopyB(int x0, int x1, int y0, int y1);
    void CopyBRows(int y0, int y1);
    void CopyBColumns(int x0, int x1);
    void CopyBWhole();
    void CopyAWhole();
    void CopyBPixel(int sx, int sy, int dx, int dy);
    // Row y of the canvas: A, with B on columns [x0, x1).
    void ComposeRow(int y, int x0, int x1);
    void FillBlackRows(int y0, int y1);
    void MoveRows(int y0, int y1, int toY);
    void MoveColumns(int x0, int x1, int toX);
    void CopyBDiamond(bool overA);
    // The fan routines: B with two polygons filled black, pixel for pixel as the raster
    // painter fills them, each row written once.
    Fan ScanPolygon(const QPoint* corners, int count) const;
    // Adds each row's filled spans of one polygon to m_fanSpans.
    void AddFanSpans(const Fan& fan);
    void DrawFan(const std::array<QPoint, 5>& first, int firstCount, const std::array<QPoint, 5>& second,
                 int secondCount);
    double Ratio() const;

    void EffectShowAtOnce();
    void EffectPushLeft();
    void EffectPushRight();
    void EffectPushUp();
    void EffectPushDown();
    void EffectCurtainLeft();
    void EffectCurtainRight();
    void EffectCurtainUp();
    void EffectCurtainDown();
    void EffectOpenVertical();
    void EffectOpenHorizontal();
    void EffectCloseVertical();
    void EffectCloseHorizontal();
    void EffectInterleave();
    void EffectSnow();
    void EffectBubbles();
    void EffectLaserUp();
    void EffectLaserDown();
    void EffectLaserLeft();
    void EffectLaserRight();
    void EffectRowsRise();
    void EffectRowsFall();
    void EffectColumnsLeft();
    void EffectColumnsRight();
    void EffectBlindsRowsUp();
    void EffectBlindsRowsDown();
    void EffectBlindsColumnsRight();
    void EffectBlindsColumnsLeft();
    void EffectFanVertical();
    void EffectFanHorizontal();
    void EffectSweep90(bool clockwise);
    void EffectSweep180(bool clockwise);
    void EffectSweep360(bool clockwise);
    void EffectDiagonal(bool fromRight, bool fromBottom);
    void EffectCrossToCentre();
    void EffectCrossFromCentre();
    void EffectDiamondToCentre();
    void EffectDiamondFromCentre();
    void EffectRectToCentre();
    void EffectRectFromCentre();
    void EffectCornerRect(bool fromRight, bool fromBottom);
    void EffectSlideFromTopLeft();
    void EffectSlideFromTopRight();
    void EffectSlideFromBottomLeft();
    void EffectSlideFromBottomRight();
    void SettleRowsDown();
    void SettleRowsUp();

    int m_nSeries = 1;
    bool m_bFinished = true;
    int m_nCurEffect = 0;
    EntryRoutine m_routine = EntryRoutine::ShowAtOnce;
    bool m_bFrameReady = false;
    QRect m_rcArea;
    unsigned m_nSteps = 0;
    QImage m_first;      // A
    QImage m_out;        // D, kept only by FreeWorkObjects(true)
    QImage m_work;       // C
    QImage m_second;     // B
    Plane m_a, m_b, m_c; // views of A, B and C
    QRgb* m_canvas = nullptr;
    unsigned m_nStep = 0;
    int m_nPile = 0;
    unsigned m_nCount = 0;
    // Angle of the previous sweep step; each engine keeps its own, reset at every Start.
    double m_dPrevAngle = 0.0;
    // Per-column extents of the shape routines, kept to avoid an allocation per step.
    std::vector<int> m_halfHeights;
    std::vector<int> m_spans;
    // Per-row crossings and filled spans of the fan routines, and a black row to fill from.
    static constexpr int kFanEdges = 5;
    static constexpr int kFanSpans = 6;
    std::vector<std::pair<int, int>> m_fanCross;
    std::vector<int> m_fanCrossCount;
    std::vector<QPoint> m_fanSpans;
    std::vector<int> m_fanSpanCount;
    std::vector<QRgb> m_blackRow;
    // The blinds pace: time of the last timed step, and a step that waits for its time.
    Clock m_clock;
    std::int64_t m_lastTimedStepMs = 0;
    bool m_bLastStepTimed = false;
    bool m_bStepDue = false;
};
