// The preview window of a text area: the pages (one line cut into area-wide slices, or wrapped
// pages) rendered by the same function the card data uses, shown first page in design view and
// played page after page with the area's entry effect while previewing.
#pragma once

#include "designer/LedAreaScreen.h"

#include <QElapsedTimer>
#include <vector>

class CLedTextObj;

class CLedTextScreen : public CLedAreaScreen
{
    Q_OBJECT
public:
    CLedTextScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);

    void RefreshContent() override;
    void StartPlay(int flag) override;
    void StopPlay(int flag) override;
    void Tick() override;

    // Runs the play state machine for the page at `index`; true when the page is done.
    bool PlayStep(int index);
    // Prepares the engine over the inner rectangle with the two pages (null: black) and starts it.
    void BeginTransition(const QImage* first, const QImage* second, int effect, int steps);

    const std::vector<QImage>& Pages() const { return m_frames; }
    int PageCount() const override { return int(m_frames.size()); }
    int PlayState() const { return m_nPlayState; }
    int CurrentPage() const { return m_nFrame; }
    // Monotonic milliseconds for the stay time; tests may replace it.
    void SetClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

protected:
    bool HasContent() const override { return !m_frames.empty(); }
    void DrawContentInto(QImage& image, const QRect& inner) override;
    void DrawLitContentInto(QImage& image, const QRect& inner, bool singleColour) override;

private:
    CLedTextObj* Text() const;

    std::vector<QImage> m_frames; // first page first
    int m_nFrame = 0;
    const QImage* m_pFrameIn = nullptr;
    const QImage* m_pFrameOut = nullptr;
    int m_nPlayState = 0;
    int m_nStay = 0;
    bool m_bNewStay = false;
    std::int64_t m_stayStart = 0;
    int m_nEntryEffect = 0;
    std::function<std::int64_t()> m_clock;
};
