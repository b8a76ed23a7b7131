// The exported functions of Kinora.h: the caller's records are checked and copied into the engine's
// own records, and the engine's frames handed out in the caller's layout.
#include "Kinora.h"

#include "KNEffects.h"
#include "KNFont.h"
#include "KNGifFile.h"
#include "KNGuiApplication.h"
#include "KNTypes.h"
#include <QImage>
#include <QString>
#include <cstdlib>
#include <cstring>

static_assert(KN_MAX_SIZE == kKNMaxSize && KN_EFFECT_COUNT == kKNEffectCount &&
                  KN_MAX_TEXT_LENGTH == kKNMaxTextLength,
              "interface and engine limits");
static_assert(KN_ALIGN_HCENTER == kKNAlignHCenter && KN_ALIGN_RIGHT == kKNAlignRight &&
                  KN_ALIGN_VCENTER == kKNAlignVCenter && KN_ALIGN_BOTTOM == kKNAlignBottom &&
                  KN_ALIGN_DRAWTRACK == kKNAlignDrawTrack,
              "interface and engine alignment flags");
static_assert(sizeof(tagKNFontInfo::m_szFaceName) == sizeof(KNFontInfo::m_szFaceName), "face name");

namespace {

// The effects a user may choose, in id order, ended by an all-zero entry. Ids 34 to 41 render but
// are not listed.
const tagKNMovInfo kMovList[] = {
    {1, u"360度旋转", {}},         {2, u"由小到大进入", {}},
    {3, u"由大到小退出", {}},      {4, u"由小到大缩放", {}},
    {5, u"由大到小缩放", {}},      {6, u"自右向左展开", {}},
    {7, u"自左向右收起", {}},      {8, u"左右拉伸", {}},
    {9, u"左右压缩", {}},          {10, u"左右旋转", {}},
    {11, u"上下拉伸", {}},         {12, u"上下压缩", {}},
    {13, u"上下旋转", {}},         {14, u"逐字打出", {}},
    {15, u"逐字旋转", {}},         {16, u"逐字放大", {}},
    {17, u"逐字缩小", {}},         {18, u"逐字向下移入", {}},
    {19, u"逐字向上移出", {}},     {20, u"逐字向上移入", {}},
    {21, u"逐字向下移出", {}},     {22, u"逐字向右移入", {}},
    {23, u"逐字向左移出", {}},     {24, u"逐字向左移入", {}},
    {25, u"逐字向右移出", {}},     {26, u"逐字放大向右移入", {}},
    {27, u"逐字缩小向右移出", {}}, {28, u"逐字旋转向右移入", {}},
    {29, u"逐字翻转向右移入", {}}, {30, u"逐字翻转+旋转向右移入", {}},
    {31, u"翻转移入", {}},         {32, u"翻转退出", {}},
    {33, u"逐字旋转", {}},         {0, nullptr, {}},
};

// Whether the text has at most KN_MAX_TEXT_LENGTH code units; reads no further than one past it.
bool TextInRange(const char16_t* text)
{
    if (!text)
        return true;
    for (int n = 0; n <= KN_MAX_TEXT_LENGTH; ++n) {
        if (text[n] == 0)
            return true;
    }
    return false;
}

KNAnimParam ToEngine(const tagKNAnimParam& p)
{
    KNAnimParam e;
    e.m_pszText = p.m_pszText;
    e.m_nEffectId = p.m_nEffectId;
    e.m_nAlign = p.m_nAlign;
    e.m_nWidth = p.m_nWidth;
    e.m_nHeight = p.m_nHeight;
    e.m_clrBack = p.m_clrBack;
    std::memcpy(e.m_font.m_szFaceName, p.m_font.m_szFaceName, sizeof(e.m_font.m_szFaceName));
    e.m_font.m_nSize = p.m_font.m_nSize;
    e.m_font.m_nStyle = p.m_font.m_nStyle;
    e.m_font.m_clrText = p.m_font.m_clrText;
    e.m_wDelay = uint16_t(p.m_wDelay & 0xFFFF);
    return e;
}

// Refuses what cannot be rendered sensibly: an unknown effect, a canvas outside 1 to KN_MAX_SIZE
// pixels a side, a font larger than KN_MAX_SIZE pixels, a text longer than KN_MAX_TEXT_LENGTH.
bool ParamInRange(const KNAnimParam& p)
{
    if (!FindEffect(p.m_nEffectId))
        return false;
    if (p.m_nWidth < 1 || p.m_nWidth > KN_MAX_SIZE || p.m_nHeight < 1 || p.m_nHeight > KN_MAX_SIZE)
        return false;
    if (CKNFont::PixelSizeOf(p.m_font) > KN_MAX_SIZE)
        return false;
    return TextInRange(p.m_pszText);
}

// Renders the effect into frames the caller owns; empty when nothing could be drawn.
std::vector<KNFrame> Render(const KNAnimParam& param)
{
    if (!CKNGuiApplication::Ensure())
        return {};
    const KNEffect* effect = FindEffect(param.m_nEffectId);
    std::unique_ptr<IKNMaker> driver = effect->create(param);
    driver->Make(effect->min, effect->max, effect->start, effect->step);
    return driver->GetFrames();
}

void DeleteImages(std::vector<KNFrame>& frames)
{
    for (KNFrame& f : frames)
        delete f.m_pImage;
    frames.clear();
}

} // namespace

extern "C" {

KN_API int KNToBitmaps(const tagKNAnimParam* param, tagKNFrame** frames, int* count)
{
    if (!param || !frames || !count)
        return KN_ERR_PARAM;
    *count = 0;
    const KNAnimParam engine = ToEngine(*param);
    if (!ParamInRange(engine))
        return KN_ERR_PARAM;
    std::vector<KNFrame> made = Render(engine);
    *frames = nullptr;
    if (made.empty())
        return 0;
    auto* array = static_cast<tagKNFrame*>(std::calloc(made.size(), sizeof(tagKNFrame)));
    if (!array) {
        DeleteImages(made);
        return 0;
    }
    for (size_t i = 0; i < made.size(); ++i) {
        array[i].m_hBitmap = reinterpret_cast<KN_HBITMAP>(made[i].m_pImage);
        array[i].m_wDelay = made[i].m_wDelay;
    }
    *frames = array;
    *count = int(made.size());
    return *count;
}

KN_API int KNToGIFFile(const tagKNAnimParam* param, const char16_t* path)
{
    if (!param)
        return KN_ERR_PARAM;
    const KNAnimParam engine = ToEngine(*param);
    if (!ParamInRange(engine))
        return KN_ERR_PARAM;
    const QString filePath = path ? QString::fromUtf16(path) : QString();
    if (filePath.isEmpty())
        return 0;

    std::vector<KNFrame> made = Render(engine);
    if (made.empty())
        return 0;
    CKNGifFile gif;
    for (const KNFrame& f : made)
        gif.AddFrame(f.m_pImage, f.m_wDelay);
    const bool saved = gif.Save(filePath);
    gif.Clear(true);
    return saved ? 1 : 0;
}

KN_API void KN_FreePtr(void* frames)
{
    std::free(frames);
}

KN_API const tagKNMovInfo* KN_GetMovList(void)
{
    return kMovList;
}

KN_API void KN_FreeBitmap(KN_HBITMAP bitmap)
{
    delete KN_BitmapImage(bitmap);
}

} // extern "C"
