#pragma once

#include "KNBase.h"
#include "KNCanvas.h"
#include "KNFont.h"
#include "KNMaker.h"
#include <QImage>
#include <QPainter>
#include <cstdlib>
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
    explicit CKNFrameImpl(const tagKNAnimParam& param)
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
        m_string.m_bDrawTrack = (m_param.m_nAlign & KN_ALIGN_DRAWTRACK) == KN_ALIGN_DRAWTRACK;

        Init(min, max, start, 10);
        m_string.Init(min, max, start, 10);
        m_nStep = step;
        m_string.m_nStep = step;
        ClearFrames();

        const uint16_t delay = uint16_t(m_param.m_wDelay & 0xFFFF);
        int steps = 0;
        do {
            CKNCanvas frame(m_param.m_nWidth, m_param.m_nHeight, QRgb(m_param.m_clrBack));
            if (QImage* image = frame.Image()) {
                QPainter g(image);
                g.setRenderHint(QPainter::Antialiasing, false);
                g.setRenderHint(QPainter::TextAntialiasing, false);
                g.setRenderHint(QPainter::SmoothPixmapTransform, false);
                frame.FillBackground(g);
                m_string.Draw(g);
                g.end();
                tagKNFrame entry{};
                entry.m_hBitmap = reinterpret_cast<KN_HBITMAP>(frame.Detach());
                entry.m_wDelay = delay;
                m_aFrames.push_back(entry);
            }
            Advance(m_nStep);
        } while ((!m_string.IsDone() || !IsDone()) && ++steps < kMaxFramesPerEffect);
        return int(m_aFrames.size());
    }

    int GetFrames(tagKNFrame** frames) override
    {
        const size_t n = m_aFrames.size();
        *frames = nullptr;
        if (n == 0)
            return 0;
        auto* array = static_cast<tagKNFrame*>(std::calloc(n, sizeof(tagKNFrame)));
        if (!array)
            return 0;
        if (n > 1) {
            // The last frame shows the first frame's picture, in a bitmap of its own.
            tagKNFrame& first = m_aFrames.front();
            tagKNFrame& last = m_aFrames.back();
            QImage picture = KN_BitmapImage(first.m_hBitmap)->copy();
            if (!picture.isNull()) {
                delete KN_BitmapImage(last.m_hBitmap);
                last.m_hBitmap = reinterpret_cast<KN_HBITMAP>(new QImage(std::move(picture)));
            }
            last.m_wDelay = first.m_wDelay;
        }
        std::copy(m_aFrames.begin(), m_aFrames.end(), array);
        m_aFrames.clear();
        *frames = array;
        return int(n);
    }

private:
    void ClearFrames()
    {
        for (tagKNFrame& f : m_aFrames)
            delete KN_BitmapImage(f.m_hBitmap);
        m_aFrames.clear();
    }

    String m_string;
    tagKNAnimParam m_param;
    std::vector<tagKNFrame> m_aFrames;
};
