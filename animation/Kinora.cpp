/*
 * Checks a caller's record against the limits, then renders it into frames that are handed out or
 * written to a GIF file. The GIF route gets its frames through KNToBitmaps and frees the frame
 * array itself. Both routes refuse a record out of range before an effect is created.
 */
#include "Kinora.h"

#include "KNEffects.h"
#include "KNFont.h"
#include "KNGifFile.h"
#include <QImage>
#include <QString>
#include <cstdlib>

extern const tagKNMovInfo g_aKNMovList[];

namespace {

// Refuses what cannot be rendered sensibly: an unknown effect, a canvas outside 1 to KN_MAX_SIZE
// pixels a side, a font larger than KN_MAX_SIZE pixels.
bool ParamInRange(const tagKNAnimParam& p)
{
    if (!FindEffect(p.m_nEffectId))
        return false;
    if (p.m_nWidth < 1 || p.m_nWidth > KN_MAX_SIZE || p.m_nHeight < 1 || p.m_nHeight > KN_MAX_SIZE)
        return false;
    return CKNFont::PixelSizeOf(p.m_font) <= KN_MAX_SIZE;
}

} // namespace

extern "C" {

KN_API int KNToBitmaps(const tagKNAnimParam* param, tagKNFrame** frames, int* count)
{
    if (!param || !frames || !count)
        return KN_ERR_PARAM;
    *count = 0;
    if (!ParamInRange(*param))
        return KN_ERR_PARAM;
    // Not null here, because ParamInRange has already found this id.
    const KNEffect* effect = FindEffect(param->m_nEffectId);
    std::unique_ptr<IKNMaker> driver = effect->create(*param);
    driver->Make(effect->min, effect->max, effect->start, effect->step);
    const int n = driver->GetFrames(frames);
    *count = n;
    return n;
}

KN_API int KNToGIFFile(const tagKNAnimParam* param, const char16_t* path)
{
    if (!param)
        return KN_ERR_PARAM;
    if (!ParamInRange(*param))
        return KN_ERR_PARAM;
    const QString filePath = path ? QString::fromUtf16(path) : QString();
    // Tested before rendering, so a missing path costs no frames.
    if (filePath.isEmpty())
        return 0;

    tagKNFrame* frames = nullptr;
    int count = 0;
    const int result = KNToBitmaps(param, &frames, &count);
    // Passes a refusal (-1) or an empty result (0) on unchanged; past this line there is at least
    // one frame.
    if (result <= 0 || count <= 0)
        return result;
    CKNGifFile gif;
    for (int i = 0; i < count; ++i)
        gif.AddFrame(KN_BitmapImage(frames[i].m_hBitmap), frames[i].m_wDelay);
    const bool saved = gif.Save(filePath);
    gif.Clear(true);
    KN_FreePtr(frames);
    return saved ? 1 : 0;
}

KN_API void KN_FreePtr(void* frames)
{
    std::free(frames);
}

KN_API const tagKNMovInfo* KN_GetMovList(void)
{
    return g_aKNMovList;
}

KN_API void KN_FreeBitmap(KN_HBITMAP bitmap)
{
    // Needs the full QImage type, since deleting through an incomplete type is undefined.
    delete KN_BitmapImage(bitmap);
}

} // extern "C"
