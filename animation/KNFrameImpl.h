#pragma once

#include "KNBase.h"
#include "KNCanvas.h"
#include "KNFont.h"
#include "KNMaker.h"
#include <QImage>
#include <QPainter>
#include <vector>

// Where the text box stands in the canvas for the alignment flags.
QPointF GetAlignOffset(int align, const QRectF& canvas, const QRectF& box);

// No effect of the table runs this long; the limit only guards against a runaway loop.
constexpr int kMaxFramesPerEffect = 10000;

// The driver of one effect: steps its own value and the string's together and draws the string on a
// fresh canvas per step, until both are done.
template <class String>
class CKNFrameImpl : public CKNBase, public IKNMaker
{
public:
    explicit CKNFrameImpl(const KNAnimParam& param)
        : m_string(CKNFont(param.m_font), param.m_pszText ? QString::fromUtf16(param.m_pszText) : QString()),
          m_param(param)
    {}

    ~CKNFrameImpl() override { ClearFrames(); }

    int Advance(int delta) override
    {
        CKNBase::Advance(delta);
        m_string.Advance(delta);
        return m_nCur;
    }

    int Make(int min, int max, int start, int step) override
    {
        const QRectF canvas(0, 0, m_param.m_nWidth, m_param.m_nHeight);
        m_string.SetBounds(canvas);
        m_string.SetOrigin(GetAlignOffset(m_param.m_nAlign, canvas, m_string.m_rcHome));
        m_string.m_bDrawTrack = (m_param.m_nAlign & kKNAlignDrawTrack) == kKNAlignDrawTrack;

        Init(min, max, start, 10);
        m_string.Init(min, max, start, 10);
        m_nStep = step;
        m_string.m_nStep = step;
        ClearFrames();

        const uint16_t delay = m_param.m_wDelay;
        int steps = 0;
        do {
            CKNCanvas frame(m_param.m_nWidth, m_param.m_nHeight, QRgb(m_param.m_clrBack));
            if (QImage* image = frame.Image()) {
                // Text is drawn smoothed, as the effects were designed (unlike the card's own
                // text renderers, which draw crisp LED pixels).
                QPainter g(image);
                g.setRenderHint(QPainter::Antialiasing, true);
                g.setRenderHint(QPainter::TextAntialiasing, true);
                g.setRenderHint(QPainter::SmoothPixmapTransform, true);
                frame.FillBackground(g);
                m_string.Draw(g);
                g.end();
                m_aFrames.push_back(KNFrame{frame.Detach(), delay});
            }
            Advance(m_nStep);
        } while ((!m_string.IsDone() || !IsDone()) && ++steps < kMaxFramesPerEffect);
        return int(m_aFrames.size());
    }

    std::vector<KNFrame> GetFrames() override
    {
        if (m_aFrames.size() > 1) {
            // The last frame shows the first frame's picture, in an image of its own.
            KNFrame& first = m_aFrames.front();
            KNFrame& last = m_aFrames.back();
            QImage picture = first.m_pImage->copy();
            if (!picture.isNull()) {
                delete last.m_pImage;
                last.m_pImage = new QImage(std::move(picture));
            }
            last.m_wDelay = first.m_wDelay;
        }
        std::vector<KNFrame> out;
        out.swap(m_aFrames);
        return out;
    }

private:
    void ClearFrames()
    {
        for (KNFrame& f : m_aFrames)
            delete f.m_pImage;
        m_aFrames.clear();
    }

    String m_string;
    KNAnimParam m_param;
    std::vector<KNFrame> m_aFrames;
};
