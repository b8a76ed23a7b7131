/*
 * Kinora: renders one line of text as an animated effect, either as timed frame bitmaps or as a
 * looping animated GIF file.
 *
 * C interface of libkinora.so. The functions below are the library's interface; the rest of the
 * library is hidden (a few internal classes are exported for the library's own tests and benchmark).
 * The library is reentrant: it keeps no mutable state between calls, starts no threads and may be
 * called from several threads at once. It draws with QtGui on QImage only and never touches a widget.
 * Fonts need a QGuiApplication in the process: when the caller has no Qt application object at all
 * (a plain C program, a script through a foreign-function interface), the library makes one on the
 * offscreen platform on first use and keeps it for the life of the process. A caller that made a
 * QCoreApplication (no GUI) gets no frames (result 0). The library never aborts its caller.
 *
 * Records keep their fields in the documented order. All integers are little-endian. On a 32-bit
 * build the records have the sizes and offsets noted as "32-bit"; on a 64-bit build the pointer fields
 * are 8 bytes wide, which moves the fields after them and changes the record sizes as noted in each
 * record ("64-bit"). The static assertions at the end of this file hold the layout.
 *
 * Colours are 32-bit ARGB values: alpha in the top byte, then red, green, blue (0xFF000000 is opaque
 * black). This is the order of QRgb.
 */
#ifndef KINORA_KINORA_H
#define KINORA_KINORA_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#define KN_API __attribute__((visibility("default")))

/* Result of KNToBitmaps and KNToGIFFile for a null argument or a parameter out of range. */
#define KN_ERR_PARAM (-1)

/* Placement of the text box inside the canvas (tagKNAnimParam.m_nAlign); several may be combined.
   Horizontal: HCENTER is tested first, then RIGHT; the box is at the left edge otherwise.
   Vertical: VCENTER is tested first, then BOTTOM; the box is at the top otherwise.
   DRAWTRACK: the per-character effects also draw their motion path as a one-pixel opaque red line. */
#define KN_ALIGN_LEFT      0x01
#define KN_ALIGN_HCENTER   0x02
#define KN_ALIGN_RIGHT     0x04
#define KN_ALIGN_VCENTER   0x10
#define KN_ALIGN_BOTTOM    0x20
#define KN_ALIGN_DRAWTRACK 0x80

/* Largest canvas width and height, and largest font size in pixels, that the library accepts. */
#define KN_MAX_SIZE 4096

/* Longest text in UTF-16 code units (without the terminator) that the library accepts. The
   per-character effects keep an outline per character, so a longer text is refused rather than
   rendered with memory growing with its length. */
#define KN_MAX_TEXT_LENGTH 1024

/* Number of effect ids: 1 to 41 render; 1 to 33 are listed by KN_GetMovList. */
#define KN_EFFECT_COUNT 41

#ifdef __cplusplus
class QImage;
#endif

/* Handle of one frame bitmap: a QImage (Format_RGB32, m_nWidth x m_nHeight pixels) allocated with
   new by the library. Each handle returned by KNToBitmaps belongs to the caller, who frees it with
   KN_FreeBitmap (or, in C++, with delete on KN_BitmapImage(handle)). No two frames share a handle. */
typedef struct KNBitmap_* KN_HBITMAP;

/* Font of the text, 112 bytes on every build. */
typedef struct tagKNFontInfo
{
    char16_t m_szFaceName[50]; /* 0: UTF-16 face name, NUL-terminated within the 100 bytes. Empty or not
                                  installed: "WenQuanYi Zen Hei Sharp" */
    int32_t m_nSize;           /* 100: em size in pixels; only the low 16 bits are read, as a signed
                                  value. 0 or less draws no text; above KN_MAX_SIZE is refused */
    int32_t m_nStyle;          /* 104: style bits: 1 bold, 2 italic, 4 underline, 8 strikeout */
    uint32_t m_clrText;        /* 108: ARGB text colour */
} tagKNFontInfo;

/* What to render; passed by pointer and only read during the call.
   32-bit: 144 bytes. 64-bit: 152 bytes (the text pointer is 8 bytes, so every later field is 4 bytes
   further on, and the record ends with 4 bytes of padding). */
typedef struct tagKNAnimParam
{
    const char16_t* m_pszText; /* 0: NUL-terminated UTF-16 text of at most KN_MAX_TEXT_LENGTH code
                                  units; NULL is an empty text. Not copied: it must stay valid until
                                  the call returns */
    int32_t m_nEffectId;       /* 32-bit 4, 64-bit 8: effect id, 1 to 41 */
    int32_t m_nAlign;          /* 32-bit 8, 64-bit 12: KN_ALIGN_* flags */
    int32_t m_nWidth;          /* 32-bit 12, 64-bit 16: canvas width in pixels, 1 to KN_MAX_SIZE */
    int32_t m_nHeight;         /* 32-bit 16, 64-bit 20: canvas height in pixels, 1 to KN_MAX_SIZE */
    uint32_t m_clrBack;        /* 32-bit 20, 64-bit 24: ARGB background colour of every frame */
    tagKNFontInfo m_font;      /* 32-bit 24, 64-bit 28 */
    uint32_t m_wDelay;         /* 32-bit 136, 64-bit 140: delay of every frame in 1/100 s; only the low
                                  16 bits are read */
    uint32_t m_nReserved;      /* 32-bit 140, 64-bit 144: not read */
} tagKNAnimParam;

/* One frame. 32-bit: 8 bytes. 64-bit: 16 bytes (the handle is 8 bytes, the delay moves to offset 8,
   and the record ends with 4 bytes of padding). */
typedef struct tagKNFrame
{
    KN_HBITMAP m_hBitmap; /* 0: the frame's bitmap */
    uint16_t m_wDelay;    /* 32-bit 4, 64-bit 8: delay of this frame in 1/100 s */
    uint16_t m_wPadding;  /* 32-bit 6, 64-bit 10: no defined value */
} tagKNFrame;

/* One entry of the effect list. 32-bit: 24 bytes. 64-bit: 32 bytes (4 bytes of padding after m_nId,
   an 8-byte name pointer at 8, the reserved bytes at 16). */
typedef struct tagKNMovInfo
{
    int32_t m_nId;             /* 0: effect id */
    const char16_t* m_pszName; /* 32-bit 4, 64-bit 8: NUL-terminated UTF-16 name shown to the user */
    uint8_t m_reserved[16];    /* 32-bit 8, 64-bit 16: zero */
} tagKNMovInfo;

#ifdef __cplusplus
extern "C" {
#endif

/* Renders the effect. Returns the frame count (greater than 0), 0 when no frame could be made, or
   KN_ERR_PARAM: for a NULL argument (nothing is written), and for an effect id outside 1 to 41, a
   canvas width or height outside 1 to KN_MAX_SIZE, a font size above KN_MAX_SIZE or a text longer
   than KN_MAX_TEXT_LENGTH (*count is set to 0, *frames is not written). On success *frames is an
   array of *count entries, to be freed with KN_FreePtr; every bitmap in it belongs to the caller
   (free each with KN_FreeBitmap). The last entry shows the first entry's picture, with the first entry's
   delay, in a bitmap of its own. */
KN_API int KNToBitmaps(const tagKNAnimParam* param, tagKNFrame** frames, int* count);

/* Renders the effect into a looping animated GIF file at path (NUL-terminated UTF-16). Returns 1 when
   the file was written, 0 when it was not (NULL or empty path, a file that cannot be written), or
   KNToBitmaps' result when that is 0 or less. The file is written to a temporary file beside it and
   renamed on success, so a failure leaves an existing file unchanged and no partial file. The caller
   owns nothing afterwards. */
KN_API int KNToGIFFile(const tagKNAnimParam* param, const char16_t* path);

/* Frees a frame array returned by KNToBitmaps; NULL is ignored. It does not free the bitmaps. */
KN_API void KN_FreePtr(void* frames);

/* The static effect list: the 33 entries of ids 1 to 33 in id order, then one all-zero entry. It
   belongs to the library and is never freed. */
KN_API const tagKNMovInfo* KN_GetMovList(void);

/* Frees one frame bitmap handed out by KNToBitmaps; NULL is ignored. */
KN_API void KN_FreeBitmap(KN_HBITMAP bitmap);

#ifdef __cplusplus
} /* extern "C" */

/* The QImage behind a frame handle. */
inline QImage* KN_BitmapImage(KN_HBITMAP bitmap)
{
    return reinterpret_cast<QImage*>(bitmap);
}
#define KN_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define KN_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#define KN_PTR_LAYOUT(size32, size64) (sizeof(void*) == 8 ? (size64) : (size32))

KN_STATIC_ASSERT(sizeof(char16_t) == 2, "UTF-16 code units");
KN_STATIC_ASSERT(sizeof(tagKNFontInfo) == 112, "tagKNFontInfo size");
KN_STATIC_ASSERT(offsetof(tagKNFontInfo, m_nSize) == 100, "tagKNFontInfo.m_nSize");
KN_STATIC_ASSERT(offsetof(tagKNFontInfo, m_clrText) == 108, "tagKNFontInfo.m_clrText");
KN_STATIC_ASSERT(sizeof(tagKNAnimParam) == KN_PTR_LAYOUT(144, 152), "tagKNAnimParam size");
KN_STATIC_ASSERT(offsetof(tagKNAnimParam, m_nEffectId) == KN_PTR_LAYOUT(4, 8), "m_nEffectId");
KN_STATIC_ASSERT(offsetof(tagKNAnimParam, m_clrBack) == KN_PTR_LAYOUT(20, 24), "m_clrBack");
KN_STATIC_ASSERT(offsetof(tagKNAnimParam, m_font) == KN_PTR_LAYOUT(24, 28), "m_font");
KN_STATIC_ASSERT(offsetof(tagKNAnimParam, m_wDelay) == KN_PTR_LAYOUT(136, 140), "m_wDelay");
KN_STATIC_ASSERT(sizeof(tagKNFrame) == KN_PTR_LAYOUT(8, 16), "tagKNFrame size");
KN_STATIC_ASSERT(offsetof(tagKNFrame, m_wDelay) == KN_PTR_LAYOUT(4, 8), "tagKNFrame.m_wDelay");
KN_STATIC_ASSERT(sizeof(tagKNMovInfo) == KN_PTR_LAYOUT(24, 32), "tagKNMovInfo size");
KN_STATIC_ASSERT(offsetof(tagKNMovInfo, m_pszName) == KN_PTR_LAYOUT(4, 8), "tagKNMovInfo.m_pszName");
KN_STATIC_ASSERT(offsetof(tagKNMovInfo, m_reserved) == KN_PTR_LAYOUT(8, 16), "tagKNMovInfo.m_reserved");

#endif /* KINORA_KINORA_H */
