/* Scrivane: rich text, word-processor documents, an editor's document or pictures rendered
 * into page bitmaps of a given pixel size. C interface of libscrivane.so.
 *
 * Records keep their fields and order; on this 64-bit platform pointers and handles are
 * 8 bytes wide, so the records are larger than four bytes per field.
 *
 * What the handles are on this platform (the library is used from C++ and Qt):
 *  - a stream (RTF_STREAM) is a QIODevice*. A stream given as a source must be open for
 *    reading and is read from its current position to its end; it stays the caller's. A
 *    stream returned by RTF_FileToStream belongs to the caller, who deletes it (`delete s;`).
 *  - a page bitmap (RTF_HBITMAP) is a QImage*. Every page handed out by RtfToBitmaps
 *    belongs to the caller, who deletes each one (`delete pages[i];`, or RTF_FreeBitmap
 *    from C) and then releases the array itself with RTF_FreePtr(pages).
 *  - an editor handle (RTF_HWND) is a QTextCursor* on the editor's QTextDocument: its
 *    document is the control's contents and its selection the control's selection.
 *  - paths are NUL-terminated UTF-16 strings (char16_t).
 *
 * The library is reentrant: it may be called from several threads at once. It uses
 * QImage only (no QPixmap, no widgets) and starts no threads. Fonts need a QGuiApplication:
 * when the caller has no Qt application object at all (a plain C program, a script through a
 * foreign-function interface), the library makes one on the offscreen platform on first use and
 * keeps it for the life of the process. A caller that made a QCoreApplication (no GUI) gets
 * RTF_ERR_WINDOW (or RTF_E_FAIL, or 0). The library never aborts its caller.
 *
 * Files named by a path (RTF files, documents, pictures) are opened only when they are regular
 * files; a FIFO or device is refused at once, never waited on.
 */
#ifndef SCRIVANE_H
#define SCRIVANE_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h> /* char16_t of the paths */
#endif

#ifdef __cplusplus
class QIODevice;
class QImage;
class QTextCursor;
typedef QIODevice* RTF_STREAM;
typedef QImage* RTF_HBITMAP;
typedef QTextCursor* RTF_HWND;
#define SCRIVANE_EXTERN_C extern "C"
#else
typedef struct RtfStreamOpaque* RTF_STREAM;
typedef struct RtfBitmapOpaque* RTF_HBITMAP;
typedef struct RtfWindowOpaque* RTF_HWND;
#define SCRIVANE_EXTERN_C
#endif

#define SCRIVANE_API SCRIVANE_EXTERN_C __attribute__((visibility("default")))

typedef int32_t RTF_HRESULT;

/* Result codes of RTF_FileToStream (the usual HRESULT values). */
#define RTF_S_OK           ((RTF_HRESULT)0x00000000)
#define RTF_E_FAIL         ((RTF_HRESULT)0x80004005)
#define RTF_E_POINTER      ((RTF_HRESULT)0x80004003)
#define RTF_E_INVALIDARG   ((RTF_HRESULT)0x80070057)
#define RTF_E_FILENOTFOUND ((RTF_HRESULT)0x80070002) /* the file does not exist */
#define RTF_E_ACCESSDENIED ((RTF_HRESULT)0x80070005) /* the file cannot be opened */
#define RTF_E_NOCONVERTER  ((RTF_HRESULT)0x80040154) /* no word processor to convert with */
#define RTF_E_TIMEOUT      ((RTF_HRESULT)0x800705B4) /* the conversion took too long */

/* Source types (tagRtfSource.m_nType) and what m_pSource is for each. */
#define RTF_SRC_STREAM    0 /* RTF_STREAM (QIODevice*) of RTF, open for reading */
#define RTF_SRC_RTFFILE   1 /* const char16_t* path of an RTF file */
#define RTF_SRC_WORDDOC   2 /* const char16_t* path of a word-processor document */
#define RTF_SRC_RICHEDIT  3 /* const QTextDocument* of the editor; the library works on a copy */
#define RTF_SRC_BITMAP    4 /* const QImage* */
#define RTF_SRC_IMAGEFILE 5 /* const char16_t* path of a picture file */

/* Vertical placement of each page's content (tagRtfSource.m_nVAlign). */
#define RTF_VALIGN_TOP    0
#define RTF_VALIGN_CENTER 1
#define RTF_VALIGN_BOTTOM 2

/* Results of RtfToBitmaps below 0. */
#define RTF_ERR_PARAM (-1) /* bad argument, type 4, a picture that cannot be read or made */
#define RTF_ERR_WINDOW                                                                                       \
    (-2)                    /* the layout surface or a page bitmap could not be made, or the                 \
                               document needs more than RTF_MAX_PAGES pages */
#define RTF_ERR_SOURCE (-4) /* the source could not be read or converted as rich text */

/* Most pages one RtfToBitmaps call renders. Memory is bounded by this count and by the pixels of
 * all pages together (2 GiB): a source that needs more is refused with RTF_ERR_WINDOW. */
#define RTF_MAX_PAGES 10000

/* The colour (0x00BBGGRR) of text that has no colour of its own (RTF's automatic colour) on the
 * black pages of RtfToBitmaps (a sign's, m_clrBack 0): red, which the sign lights. Editors of such
 * text show it so. On a page of any other colour such text is black. */
#define RTF_AUTOMATIC_TEXT_COLOUR 0x000000FFu

/* Column width modes of tagRtfTableParam. */
#define RTF_WIDTH_EQUAL   0
#define RTF_WIDTH_PIXELS  1
#define RTF_WIDTH_PERCENT 2

/* Picture kinds of tagRtfImageSource. */
#define RTF_IMG_FILE   0 /* m_pData: const char16_t* path of a picture file */
#define RTF_IMG_BITMAP 1 /* m_pData: const QImage*, stays the caller's */
#define RTF_IMG_STREAM 2 /* m_pData: RTF_STREAM of picture data */
#define RTF_IMG_NONE   3 /* accepted, nothing is loaded */

typedef struct tagRtfSource
{
    int32_t m_nType;    /* RTF_SRC_* */
    void* m_pSource;    /* by type, see above */
    int32_t m_nVAlign;  /* RTF_VALIGN_*; any other value places content at the top edge */
    uint32_t m_clrBack; /* background colour 0x00BBGGRR */
} tagRtfSource;

typedef struct tagRtfSize
{
    int32_t cx; /* page width in pixels */
    int32_t cy; /* page height in pixels */
} tagRtfSize;

typedef struct tagRtfRect
{
    int32_t left, top, right, bottom; /* margins in pixels */
} tagRtfRect;

typedef struct tagRtfTableParam
{
    RTF_HWND m_hWnd;
    int32_t m_nRows;             /* at least 1 (at most 1000) */
    int32_t m_nCols;             /* at least 1 (at most 64) */
    int32_t m_nTableWidth;       /* pixels; 0 or less: the document's text width */
    const int32_t* m_pColWidths; /* m_nCols widths; needed unless the mode is RTF_WIDTH_EQUAL */
    int32_t m_nWidthMode;        /* RTF_WIDTH_* */
} tagRtfTableParam;

typedef struct tagRtfImageSource
{
    int32_t m_nType; /* RTF_IMG_* */
    void* m_pData;
} tagRtfImageSource;

/* Turns a source into a stream of its content: type 1 a read-only stream on the file,
 * type 2 the document converted to RTF, type 3 the document written as RTF, type 4 the
 * picture as a BMP file in memory; other types give RTF_S_OK and no stream. A failure of
 * the source step is returned unchanged; a NULL out address gives RTF_E_POINTER and leaves
 * no stream behind. The caller deletes the returned stream. */
SCRIVANE_API RTF_HRESULT RTF_FileToStream(const tagRtfSource* pSource, RTF_STREAM* ppStream);

/* Releases a page array returned by RtfToBitmaps; NULL is ignored. The pages themselves
 * are not deleted: each is the caller's (`delete page;`). */
SCRIVANE_API void RTF_FreePtr(void* pPages);

/* Deletes one page bitmap handed out by RtfToBitmaps; NULL is ignored. For callers that cannot
 * delete a QImage themselves (C programs, foreign-function interfaces). */
SCRIVANE_API void RTF_FreeBitmap(RTF_HBITMAP hBitmap);

/* Gives the editor's document the storage naming for embedded pictures. The first
 * successful answer (1) is kept for the process and returned by later calls, which then
 * do nothing. 0 for a NULL or detached cursor. */
SCRIVANE_API int32_t RtfInitialize(RTF_HWND hWnd);

/* Inserts a picture at the editor's selection, replacing it. 1 on success, else 0. */
SCRIVANE_API int32_t RtfInsertImage(RTF_HWND hWnd, const tagRtfImageSource* pSource);

/* Inserts a bordered, empty table at the editor's selection, replacing it. 1 or 0. */
SCRIVANE_API int32_t RtfInsertTable(tagRtfTableParam param);

/* Renders a source into page bitmaps of pSize, laid out at 96 dots per inch (12 pt is 16
 * pixels). Returns the page count and writes the array (NULL for 0 pages) and the count;
 * a negative result (RTF_ERR_*) writes neither. nReserved is not read. */
SCRIVANE_API int32_t RtfToBitmaps(const tagRtfSource* pSource, const tagRtfSize* pSize,
                                  const tagRtfRect* pMargins, RTF_HBITMAP** ppPages, int32_t* pCount,
                                  int32_t nReserved);

/* Renders a source as RtfToBitmaps does, but hands out only its pages from the first one that
 * a change at document position nPosition can alter: the page that holds the start of the
 * paragraph at that position (of the outermost table, when the position lies in a table), or
 * the page before it when that paragraph or table opens its page. Each page before that one is
 * what RtfToBitmaps draws for every source whose content before nPosition is the same, laid
 * out alike (page size, margins, background, alignment, document defaults): an editor that kept
 * its pages from before a change at nPosition keeps those before *pFirstPage and takes these in
 * place of the rest. For an editor's document (type 3) positions are its QTextCursor positions.
 * Returns the page count of the whole source (or RTF_ERR_*, writing nothing), writes the index
 * of the first page handed out to *pFirstPage and the pages from there on (the count less
 * *pFirstPage) as RtfToBitmaps writes its pages. nPosition 0 or less hands out every page;
 * a picture's frames are all handed out. */
SCRIVANE_API int32_t RtfToBitmapsFrom(const tagRtfSource* pSource, const tagRtfSize* pSize,
                                      const tagRtfRect* pMargins, int32_t nPosition, RTF_HBITMAP** ppPages,
                                      int32_t* pCount, int32_t* pFirstPage);

#endif /* SCRIVANE_H */
