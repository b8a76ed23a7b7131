// What the picture, animation and dynamic previews share: in design view the first frame of the chosen
// play-list entry, in preview the frames of every entry in turn through the entry-effect engine. Play
// holds an entry id and a frame index that are checked against the list at every step
// (CLedPlayCursor), and the frames in play are held by value, so a list edited while it plays never
// leaves a stale frame behind; entries without frames are skipped and play stops when none has any.
#pragma once

#include "designer/LedAreaScreen.h"
#include "designer/LedPlayCursor.h"

#include <QImage>
#include <cstdint>
#include <functional>

class CLedFileItem;

class CLedPlayListScreen : public CLedAreaScreen
{
    Q_OBJECT
public:
    CLedPlayListScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);

    // Renders every entry's frames again at the window's size.
    void RefreshContent() override;
    void SetCurrentFile(CLedFileItem* item) override;
    void StartPlay(int flag) override;
    void StopPlay(int flag) override;
    void DetachArea() override;
    void Tick() override;

    // The play state machine on the frame the cursor names; true when that frame is done.
    virtual bool PlayStep();
    // Prepares the engine over the inner rectangle with the two frames (null: black) and starts it.
    void BeginTransition(const QImage* first, const QImage* second, int effect, int steps);

    const CLedPlayCursor& Cursor() const { return m_cursor; }
    int PlayState() const { return m_nPlayState; }
    // Frames shown since play started (every set-up counts one).
    int FramesPlayed() const { return m_nFramesPlayed; }
    // Monotonic milliseconds for the stay and hold times; tests may replace it.
    void SetClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

    // The entry shown in design view: the one chosen, else the first of the list.
    CLedFileItem* ShownEntry() const;

protected:
    // Effect, speed and stay of an entry.
    struct EntrySettings
    {
        int effect = 0;
        int speed = 0;
        int stay = 0;
    };
    // The play list as it stands, in play order (the area's list from its tail).
    virtual CLedPlayCursor::List PlayList() const;
    // A frame of an entry, null when the entry or the frame is not there (any more).
    virtual const QImage* FrameOf(std::uint64_t id, int index) const;
    virtual EntrySettings SettingsOf(std::uint64_t id) const;
    // The entry with this id in the area's list, or null.
    CLedFileItem* EntryById(std::uint64_t id) const;

    bool HasContent() const override;
    void DrawContentInto(QImage& image, const QRect& inner) override;
    // The frame design view shows, or null.
    virtual const QImage* DesignFrame() const;

    CLedPlayCursor m_cursor;
    std::uint64_t m_nChosenId = 0; // entry picked for design view (0: the first)
    QImage m_frameIn;
    QImage m_frameOut;
    int m_nPlayState = 0;
    int m_nStay = 0; // in milliseconds
    bool m_bNewStay = false;
    std::int64_t m_stayStart = 0;
    int m_nFramesPlayed = 0;
    std::function<std::int64_t()> m_clock;
};
