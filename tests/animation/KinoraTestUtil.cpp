/*
 * Builds parameter records for the Kinora tests, renders them through KNToBitmaps and searches the
 * frames for colours. KNFrames releases what the call returned, so the images it hands out last no
 * longer than it does. The searches read scan lines as 32-bit pixels, ignore alpha, and find
 * nothing when there are no frames.
 */
#include "KinoraTestUtil.h"

#include <cstring>

tagKNAnimParam MakeParam(int effectId, const char16_t* text, int width, int height)
{
    tagKNAnimParam p;
    std::memset(&p, 0, sizeof(p));
    p.m_pszText = text;
    p.m_nEffectId = effectId;
    p.m_nWidth = width;
    p.m_nHeight = height;
    p.m_clrBack = 0xFF000000;
    p.m_font.m_nSize = 16;
    p.m_font.m_clrText = 0xFFFFFFFF;
    p.m_wDelay = 7;
    return p;
}

KNFrames::KNFrames(const tagKNAnimParam& param)
{
    result = KNToBitmaps(&param, &frames, &count);
}

KNFrames::~KNFrames()
{
    // Bitmaps go before the array that holds their handles. A null array, or a count still at -99,
    // skips the loop.
    for (int i = 0; frames && i < count; ++i)
        KN_FreeBitmap(frames[i].m_hBitmap);
    KN_FreePtr(frames);
}

namespace {

template <class Pred>
bool AnyPixel(const KNFrames& f, Pred pred)
{
    for (int i = 0; i < f.count; ++i) {
        const QImage& img = f.Image(i);
        for (int y = 0; y < img.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (pred(line[x] | 0xFF000000))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

bool AnyPixelOtherThan(const KNFrames& f, QRgb colour)
{
    return AnyPixel(f, [&](QRgb c) { return c != (colour | 0xFF000000); });
}

bool AnyPixelEqual(const KNFrames& f, QRgb colour)
{
    return AnyPixel(f, [&](QRgb c) { return c == (colour | 0xFF000000); });
}
