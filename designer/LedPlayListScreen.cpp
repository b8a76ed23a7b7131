/*
 * Plays the frames of an area's list through the effect engine, driven by a timer. StartPlay sets
 * the cursor and starts the timer; each Tick paints the running transition and, once the engine is
 * finished, lets PlayStep set up a frame, wait out its stay or begin its leaving. The virtual
 * PlayList, FrameOf and SettingsOf are the only source of what is played, so a subclass can
 * replace the content and keep the state machine. Outside play, DesignFrame supplies the single
 * picture drawn.
 */
#include "designer/LedPlayListScreen.h"

#include "designer/LedFrameTransition.h"
#include "model/LedAreaObj.h"
#include "model/LedFileItem.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>

namespace {

std::int64_t SteadyMs()
{
    // One timer serves all windows and starts at the first call, so its readings mean something
    // only as differences.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

CLedPlayListScreen::CLedPlayListScreen(CLedScreen* surface, const LedRect& rect, COLORREF background)
    : CLedAreaScreen(surface, rect, background), m_clock(SteadyMs)
{}

CLedFileItem* CLedPlayListScreen::EntryById(std::uint64_t id) const
{
    if (!m_pAreaObj)
        return nullptr;
    const CLedFileManageList& list = m_pAreaObj->m_fileList;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetAt(i)->m_nEntryId == id)
            return list.GetAt(i);
    }
    return nullptr;
}

CLedFileItem* CLedPlayListScreen::ShownEntry() const
{
    if (!m_pAreaObj || m_pAreaObj->m_fileList.IsEmpty())
        return nullptr;
    // An entry that was chosen and then removed is no longer found by its id, and the choice falls
    // back to the first entry.
    if (CLedFileItem* chosen = m_nChosenId ? EntryById(m_nChosenId) : nullptr)
        return chosen;
    const CLedFileManageList& list = m_pAreaObj->m_fileList;
    return list.GetAt(list.GetCount() - 1); // the first entry is the list's tail
}

CLedPlayCursor::List CLedPlayListScreen::PlayList() const
{
    CLedPlayCursor::List out;
    if (!m_pAreaObj)
        return out;
    const CLedFileManageList& list = m_pAreaObj->m_fileList;
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        const CLedFileItem* item = list.GetAt(i);
        out.push_back({item->m_nEntryId, item->m_previewFrames.GetCount()});
    }
    return out;
}

const QImage* CLedPlayListScreen::FrameOf(std::uint64_t id, int index) const
{
    const CLedFileItem* item = EntryById(id);
    if (!item || index < 0 || index >= item->m_previewFrames.GetCount())
        return nullptr;
    return &item->m_previewFrames.GetFrame(index);
}

CLedPlayListScreen::EntrySettings CLedPlayListScreen::SettingsOf(std::uint64_t id) const
{
    EntrySettings s;
    if (const CLedFileItem* item = EntryById(id)) {
        s.effect = item->m_nEffect;
        s.speed = item->m_nSpeed;
        s.stay = item->m_nStayTime;
    }
    return s;
}

bool CLedPlayListScreen::HasContent() const
{
    return m_pAreaObj && !m_pAreaObj->m_fileList.IsEmpty();
}

const QImage* CLedPlayListScreen::DesignFrame() const
{
    const CLedFileItem* entry = ShownEntry();
    if (!entry || entry->m_previewFrames.IsEmpty())
        return nullptr;
    return &entry->m_previewFrames.GetFrame(0);
}

void CLedPlayListScreen::DrawContentInto(QImage& image, const QRect& inner)
{
    const QImage* frame = DesignFrame();
    if (!frame)
        return;
    // Only the inner size of the frame is shown, from its top-left corner.
    QPainter p(&image);
    p.drawImage(inner.topLeft(), *frame, QRect(0, 0, inner.width(), inner.height()));
}

void CLedPlayListScreen::RefreshContent()
{
    if (!m_pAreaObj)
        return;
    m_pAreaObj->m_fileList.ClearFrames();
    m_pAreaObj->m_fileList.RenderAllFrames();
    Compose();
}

void CLedPlayListScreen::SetCurrentFile(CLedFileItem* item)
{
    // The id is kept rather than the pointer, so deleting the entry later leaves nothing dangling;
    // 0 stands for no choice.
    m_nChosenId = item ? item->m_nEntryId : 0;
    Invalidate();
}

void CLedPlayListScreen::StartPlay(int flag)
{
    CLedAreaScreen::StartPlay(flag);
    m_cursor.Reset();
    m_frameIn = m_frameOut = QImage();
    m_nFramesPlayed = 0;
    // Without a frame anywhere no timer runs; the window keeps its picture.
    if (!m_cursor.Start(PlayList()))
        return;
    // With the engine marked finished and the state at 0, the first Tick can go straight into
    // PlayStep and set up the first frame.
    m_preview.SetFinished(true);
    m_nPlayState = 0;
    m_timer.start();
}

void CLedPlayListScreen::StopPlay(int flag)
{
    CLedAreaScreen::StopPlay(flag);
    m_preview.FreeWorkObjects(false);
    m_frameIn = m_frameOut = QImage();
    m_cursor.Reset();
    RefreshContent();
}

void CLedPlayListScreen::DetachArea()
{
    CLedAreaScreen::DetachArea();
    m_cursor.Reset();
    m_frameIn = m_frameOut = QImage();
}

void CLedPlayListScreen::Tick()
{
    if (!m_bPlaying)
        return;
    if (m_preview.Paint(m_image, InnerRect()))
        update();
    // A frame that is done is followed by the next one's set-up in the same tick.
    for (int round = 0; round < 2 && m_bPlaying && m_preview.IsFinished(); ++round) {
        // False means the frame is still being set up or is staying, so the tick ends. True moves
        // the cursor on, and the second round can set up the next frame. The limit of two rounds
        // keeps a run of frames that are done at once from holding up the thread.
        if (!PlayStep())
            break;
        m_nPlayState = 0;
        if (!m_cursor.Next(PlayList())) {
            m_timer.stop(); // no entry has frames any more
            return;
        }
    }
}

// State 0 sets a frame up, 1 waits for its stay and 2 starts its leaving. Tick calls this only
// while the engine is finished, so each state begins after the transition started by the one
// before has run out.
bool CLedPlayListScreen::PlayStep()
{
    const QRect inner = InnerRect();
    switch (m_nPlayState) {
    case 0: {
        // The list may have been edited since the last step, so the cursor is checked again before
        // its frame is fetched.
        if (!m_cursor.Settle(PlayList())) {
            m_timer.stop();
            return false;
        }
        const QImage* frame = FrameOf(m_cursor.EntryId(), m_cursor.Frame());
        if (!frame)
            return true;
        m_frameIn = *frame;
        m_frameOut = QImage();
        const EntrySettings s = SettingsOf(m_cursor.EntryId());
        // bounded(30) gives 0 to 29, so the random effect is 1 to 30. It is drawn at each set-up,
        // so the frames of one entry can differ.
        const int effect = s.effect != 0 ? s.effect : QRandomGenerator::global()->bounded(30) + 1;
        const CLedTextTransition t = CLedFrameTransition::Entry(
            m_preview.Series(), m_preview.CardModel(), effect, s.speed, inner.width(), inner.height());
        switch (t.pages) {
        case CLedTextTransition::Pages::PushedPair: {
            // On an entry's first frame the index is -1, for which FrameOf returns null, so that
            // frame is pushed in over black and not over the previous entry's last frame.
            const QImage* before = FrameOf(m_cursor.EntryId(), m_cursor.Frame() - 1);
            if (before)
                m_frameOut = *before;
            BeginTransition(before ? &m_frameOut : nullptr, &m_frameIn, effect, t.steps);
            break;
        }
        case CLedTextTransition::Pages::BlackThenPage:
            BeginTransition(nullptr, &m_frameIn, effect, t.steps);
            break;
        case CLedTextTransition::Pages::PageThenBlack:
            BeginTransition(&m_frameIn, nullptr, effect, t.steps);
            break;
        }
        // The stay is counted in half seconds: a setting of 3 becomes 1500 ms.
        m_nStay = s.stay * 500;
        m_bNewStay = true;
        m_nPlayState = t.continuous ? 2 : 1;
        ++m_nFramesPlayed;
        return false;
    }
    case 1:
        // The clock is read on the first visit to this state and not at set-up, so the time the
        // entry effect took does not shorten the stay.
        if (m_bNewStay) {
            m_stayStart = m_clock();
            m_bNewStay = false;
        } else if (m_clock() - m_stayStart > std::int64_t(m_nStay)) {
            m_nPlayState = 2;
        }
        return false;
    default:
        // Returning true at once lets Tick advance the cursor while m_frameIn still holds the
        // leaving frame; the next set-up, which overwrites it, waits until the engine is finished
        // again.
        BeginTransition(&m_frameIn, nullptr, CLedTextTransition::kLeaveEffect, inner.width());
        return true;
    }
}

void CLedPlayListScreen::BeginTransition(const QImage* first, const QImage* second, int effect, int steps)
{
    const QRect inner = InnerRect();
    if (!m_preview.Init(first, second, inner.width(), inner.height()))
        return;
    // A number no list holds (a damaged file) shows the frame at once instead of never.
    if (!m_preview.Start(effect, steps))
        m_preview.Start(CLedTextTransition::kLeaveEffect, steps);
}
