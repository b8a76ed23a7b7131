#include "designer/LedTextScreen.h"

#include "carddata/LedFontMetric.h"
#include "carddata/LedPixelPacker.h"
#include "carddata/LedTextCardWriter.h"
#include "designer/LedTextTransition.h"
#include "model/LedTextObj.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>

namespace {

std::int64_t SteadyMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

CLedTextScreen::CLedTextScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background)
    : CLedAreaScreen(host, rect, background), m_clock(SteadyMs)
{}

CLedTextObj* CLedTextScreen::Text() const
{
    return dynamic_cast<CLedTextObj*>(m_pAreaObj);
}

void CLedTextScreen::RefreshContent()
{
    CLedTextObj* text = Text();
    if (!text)
        return;
    // The pages come from the function the card data is compiled with, at the window's size, so the
    // preview shows the pixels the card receives; the last frame's width is the compile's too.
    CLedTextCardWriter::Params p = text->GetCardParams(0, 0, 16);
    p.width = m_rect.Width();
    p.height = m_rect.Height();
    const CLedFontMetric metric(p.logFont);
    int last = 0;
    const QList<QImage> frames = CLedTextCardWriter::RenderFrames(p, metric, &last);
    // Kept as rendered: design view lights the composed picture, a transition its two frames, so
    // that a keystroke pays for no reduction of pages it does not show.
    m_frames.assign(frames.begin(), frames.end());
    text->m_nLastFrameWidth = last;
    m_preview.SetSeries(p.series);
    Compose();
}

void CLedTextScreen::DrawContentInto(QImage& image, const QRect& inner)
{
    QPainter p(&image);
    p.drawImage(inner.topLeft(), m_frames.front(), QRect(0, 0, inner.width(), inner.height()));
}

void CLedTextScreen::DrawLitContentInto(QImage& image, const QRect& inner, bool singleColour)
{
    // The frame lit as it is copied, on the black the picture starts from (lit black stays black).
    if (!CLedPixelPacker::LightInto(m_frames.front(), image, inner, singleColour))
        CLedAreaScreen::DrawLitContentInto(image, inner, singleColour);
}

void CLedTextScreen::StartPlay(int flag)
{
    CLedAreaScreen::StartPlay(flag);
    if (m_frames.empty())
        return;
    m_nFrame = 0;
    m_pFrameIn = m_pFrameOut = nullptr;
    m_preview.SetFinished(true);
    m_nPlayState = 0;
    m_timer.start();
}

void CLedTextScreen::StopPlay(int flag)
{
    CLedAreaScreen::StopPlay(flag);
    // The engine may hold pages of the old list; it lets go of them before the pages are rebuilt.
    m_preview.FreeWorkObjects(false);
    m_pFrameIn = m_pFrameOut = nullptr;
    RefreshContent();
}

void CLedTextScreen::Tick()
{
    if (!m_bPlaying)
        return;
    if (m_preview.Paint(m_image, InnerRect()))
        update();
    if (m_preview.IsFinished() && !m_frames.empty()) {
        if (PlayStep(m_nFrame)) {
            m_nPlayState = 0;
            m_nFrame = (m_nFrame + 1) % int(m_frames.size());
        }
    }
}

bool CLedTextScreen::PlayStep(int index)
{
    CLedTextObj* text = Text();
    if (!text || index < 0 || index >= int(m_frames.size()))
        return true;
    const QRect inner = InnerRect();
    switch (m_nPlayState) {
    case 0: {
        m_pFrameIn = &m_frames[size_t(index)];
        m_pFrameOut = nullptr;
        m_nStay = text->m_nStayTime;
        m_nEntryEffect = text->m_nEffect != 0 ? text->m_nEffect : QRandomGenerator::global()->bounded(30) + 1;
        const int series = m_preview.Series();
        const CLedTextTransition t = CLedTextTransition::Entry(
            series, m_nEntryEffect, text->m_nSpeed, inner.width(), inner.height(), m_preview.CardModel());
        switch (t.pages) {
        case CLedTextTransition::Pages::PushedPair:
            BeginTransition(index > 0 ? &m_frames[size_t(index - 1)] : nullptr, m_pFrameIn, m_nEntryEffect,
                            t.steps);
            break;
        case CLedTextTransition::Pages::BlackThenPage:
            BeginTransition(nullptr, m_pFrameIn, m_nEntryEffect, t.steps);
            break;
        case CLedTextTransition::Pages::PageThenBlack:
            BeginTransition(m_pFrameIn, nullptr, m_nEntryEffect, t.steps);
            break;
        }
        m_bNewStay = true;
        m_nPlayState = t.continuous ? 2 : 1;
        return false;
    }
    case 1:
        if (m_bNewStay) {
            m_stayStart = m_clock();
            m_bNewStay = false;
        } else if (m_clock() - m_stayStart > std::int64_t(m_nStay) * 500) {
            m_nPlayState = 2;
        }
        return false;
    default:
        BeginTransition(m_pFrameIn, nullptr, CLedTextTransition::kLeaveEffect, inner.width());
        return true;
    }
}

void CLedTextScreen::BeginTransition(const QImage* first, const QImage* second, int effect, int steps)
{
    m_pFrameOut = first;
    m_pFrameIn = second;
    const QImage a = first ? Lit(*first) : QImage();
    const QImage b = second ? Lit(*second) : QImage();
    const QRect inner = InnerRect();
    if (m_preview.Init(first ? &a : nullptr, second ? &b : nullptr, inner.width(), inner.height()))
        m_preview.Start(effect, steps);
}
