// The exported functions of Scrivane.h: arguments are checked here and handed to the library's
// parts, whose results go out under the public header's names.
#include "Scrivane.h"

#include "ImageFrameRenderer.h"
#include "PageRenderer.h"
#include "RegularFile.h"
#include "RichEditOleCallback.h"
#include "RtfReader.h"
#include "RtfTableBuilder.h"
#include "RtfWriter.h"
#include "ScrivaneCodes.h"
#include "ScrivaneGuiApplication.h"
#include "WordDocConverter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

// The library's parts return ScrivaneCodes values, and the functions below hand them to the caller
// without translating them. The public macros must therefore hold the same numbers; a mismatch
// stops the build here.
static_assert(RTF_ERR_PARAM == ScrivaneCodes::kErrParam && RTF_ERR_WINDOW == ScrivaneCodes::kErrWindow &&
                  RTF_ERR_SOURCE == ScrivaneCodes::kErrSource,
              "render results");
// RTF_FileToStream compares the converter's answer with RTF_S_OK and returns any other value as it
// came, which is right only while the two sets agree.
static_assert(RTF_S_OK == ScrivaneCodes::kOk && RTF_E_FAIL == ScrivaneCodes::kFail &&
                  RTF_E_POINTER == ScrivaneCodes::kPointer &&
                  RTF_E_INVALIDARG == ScrivaneCodes::kInvalidArg &&
                  RTF_E_FILENOTFOUND == ScrivaneCodes::kFileNotFound &&
                  RTF_E_ACCESSDENIED == ScrivaneCodes::kAccessDenied &&
                  RTF_E_NOCONVERTER == ScrivaneCodes::kNoConverter &&
                  RTF_E_TIMEOUT == ScrivaneCodes::kTimeout,
              "stream results");
// renderPages passes m_nVAlign to PageRenderer as a plain number, so both sides must number the
// placements alike.
static_assert(RTF_VALIGN_TOP == ScrivaneCodes::kVAlignTop &&
                  RTF_VALIGN_CENTER == ScrivaneCodes::kVAlignCenter &&
                  RTF_VALIGN_BOTTOM == ScrivaneCodes::kVAlignBottom,
              "vertical alignments");
static_assert(RTF_MAX_PAGES == ScrivaneCodes::kMaxPages, "page cap");
// RtfInsertTable passes m_nWidthMode to RtfTableBuilder unchanged.
static_assert(RTF_WIDTH_EQUAL == ScrivaneCodes::kWidthEqual &&
                  RTF_WIDTH_PIXELS == ScrivaneCodes::kWidthPixels &&
                  RTF_WIDTH_PERCENT == ScrivaneCodes::kWidthPercent,
              "table width modes");

namespace {

// The first successful answer of RtfInitialize, kept for the process.
std::atomic<int32_t> g_initializeAnswer{0};

// A null pointer becomes a null QString, so a caller's isEmpty() test covers both a missing path
// and an empty one. The text is read up to its terminating NUL.
QString pathFrom(const void* source)
{
    const auto* s = static_cast<const char16_t*>(source);
    return s ? QString::fromUtf16(s) : QString();
}

// Red sits in the lowest byte of the source value and the top byte is ignored; the result is
// opaque. For example 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF, which is the QRgb
// 0xFF0080FF.
QRgb fromColorRef(uint32_t c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The buffer holds its own share of the bytes, so the stream outlives the caller's array. The data
// must be set before open(), since QBuffer ignores setData() while it is open.
std::unique_ptr<QIODevice> memoryStream(const QByteArray& data)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// Reads a picture through the bounded decoder, refusing one beyond the frame limits before
// it is decoded.
QImage readPicture(QIODevice* device, const QString& name)
{
    // One byte more than the limit is requested: a picture of exactly the limit passes, while a
    // longer one is recognised without reading the rest of the device.
    const QByteArray bytes = device->read(ImageFrameRenderer::kMaxFileBytes + 1);
    if (bytes.size() > ImageFrameRenderer::kMaxFileBytes)
        return {};
    CPictureDecoder::Frames frames(bytes, name);
    const QSize size = frames.Size();
    // The limits are tested only on a size the decoder reports as valid. The area is multiplied in
    // 64 bits because the product of two ints may not fit an int.
    if (size.isValid() &&
        (size.width() > ImageFrameRenderer::kMaxSide || size.height() > ImageFrameRenderer::kMaxSide ||
         qint64(size.width()) * size.height() > ImageFrameRenderer::kMaxPixels))
        return {};
    // Next() is called once, so one frame is taken however many the data holds.
    return frames.Next();
}

// Moves the pages out of their owners into a C array for the caller and returns their number. The
// emptied entries stay in `pages`, so its size still tells afterwards how many pages were
// rendered.
int32_t handOut(PageRenderer::Pages& pages, RTF_HBITMAP** ppPages, int32_t* pCount)
{
    if (pages.empty()) {
        *ppPages = nullptr;
        *pCount = 0;
        return 0;
    }
    // The array must come from malloc because RTF_FreePtr releases it with free.
    auto* array = static_cast<RTF_HBITMAP*>(std::malloc(sizeof(RTF_HBITMAP) * pages.size()));
    if (!array) {
        // No array: no pages (the bitmaps go with it).
        *ppPages = nullptr;
        *pCount = 0;
        return 0;
    }
    // Ownership is given up only now that the array exists; on the earlier returns the bitmaps are
    // still owned by `pages` and are deleted with it.
    for (size_t i = 0; i < pages.size(); ++i)
        array[i] = pages[i].release();
    *ppPages = array;
    *pCount = int32_t(pages.size());
    return *pCount;
}

} // namespace

RTF_HRESULT RTF_FileToStream(const tagRtfSource* pSource, RTF_STREAM* ppStream)
{
    if (!pSource)
        return RTF_E_POINTER;
    // Owns the stream through all the checks below, so any early return deletes it.
    std::unique_ptr<QIODevice> stream;
    switch (pSource->m_nType) {
    case RTF_SRC_RTFFILE: {
        const QString path = pathFrom(pSource->m_pSource);
        if (path.isEmpty())
            return RTF_E_INVALIDARG;
        RegularFile::Status status = RegularFile::Status::Ok;
        std::unique_ptr<QFile> file = RegularFile::open(path, &status);
        // Every status other than Denied is reported as a file that was not found.
        if (!file)
            return status == RegularFile::Status::Denied ? RTF_E_ACCESSDENIED : RTF_E_FILENOTFOUND;
        stream = std::move(file);
        break;
    }
    case RTF_SRC_WORDDOC: {
        const QString path = pathFrom(pSource->m_pSource);
        if (path.isEmpty())
            return RTF_E_INVALIDARG;
        QByteArray rtf;
        const int32_t hr = WordDocConverter::ConvertWordDocToRtf(path, &rtf);
        if (hr != RTF_S_OK)
            return hr;
        stream = memoryStream(rtf);
        break;
    }
    case RTF_SRC_RICHEDIT: {
        const auto* document = static_cast<const QTextDocument*>(pSource->m_pSource);
        if (!document)
            return RTF_E_INVALIDARG;
        if (!ScrivaneGuiApplication::ensure())
            return RTF_E_FAIL;
        // The whole document is written into memory here, so later edits in the editor do not show
        // in the stream.
        stream = memoryStream(RtfWriter().write(document));
        break;
    }
    case RTF_SRC_BITMAP: {
        const auto* image = static_cast<const QImage*>(pSource->m_pSource);
        if (!image || image->isNull())
            return RTF_E_INVALIDARG;
        if (!ScrivaneGuiApplication::ensure())
            return RTF_E_FAIL;
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        if (!image->save(&buffer, "BMP"))
            return RTF_E_FAIL;
        // The image is complete in `bmp` once the writer is closed; memoryStream then shares those
        // bytes, which lets both locals go out of scope.
        buffer.close();
        stream = memoryStream(bmp);
        break;
    }
    default: break;
    }
    // Tested after the source step so that a source failure takes precedence over a missing out
    // address.
    if (!ppStream)
        return RTF_E_POINTER;
    *ppStream = stream.release();
    return RTF_S_OK;
}

void RTF_FreePtr(void* pPages)
{
    std::free(pPages);
}

void RTF_FreeBitmap(RTF_HBITMAP hBitmap)
{
    delete hBitmap;
}

int32_t RtfInitialize(RTF_HWND hWnd)
{
    const int32_t stored = g_initializeAnswer.load();
    // After one success the cursor is no longer looked at, so even a null one gets 1. A failure is
    // not stored, and the next call tries again.
    if (stored != 0)
        return stored;
    if (!hWnd || hWnd->isNull() || !hWnd->document())
        return 0;
    RichEditOleCallback::attach(hWnd->document());
    int32_t expected = 0;
    // Two threads may both find 0 above and each attach its own document. The exchange stores the
    // answer once, and both calls return 1.
    g_initializeAnswer.compare_exchange_strong(expected, 1);
    return 1;
}

int32_t RtfInsertImage(RTF_HWND hWnd, const tagRtfImageSource* pSource)
{
    if (!hWnd || hWnd->isNull() || !hWnd->document() || !pSource)
        return 0;
    if (!ScrivaneGuiApplication::ensure())
        return 0;
    QImage picture;
    switch (pSource->m_nType) {
    case RTF_IMG_FILE: {
        const QString path = pathFrom(pSource->m_pData);
        std::unique_ptr<QFile> file = RegularFile::open(path);
        if (!file)
            return 0;
        picture = readPicture(file.get(), path);
        break;
    }
    case RTF_IMG_BITMAP: {
        const auto* image = static_cast<const QImage*>(pSource->m_pData);
        // A null image leaves `picture` null, which the common test after the switch turns into 0.
        if (image)
            picture = *image;
        break;
    }
    case RTF_IMG_STREAM: {
        auto* device = static_cast<QIODevice*>(pSource->m_pData);
        if (device && device->isReadable())
            picture = readPicture(device, QStringLiteral("picture"));
        break;
    }
    default: return 0;
    }
    if (picture.isNull())
        return 0;

    const QImage bitmap = picture.convertToFormat(QImage::Format_ARGB32);
    QTextDocument* document = hWnd->document();
    // Attaching here as well means that a picture can be inserted without an earlier
    // RtfInitialize.
    const QString name = RichEditOleCallback::attach(document)->GetNewStorage();
    // The inserted format carries only the name and size; the document finds the pixels through
    // this resource, so it is registered under the same name before the insertion.
    document->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(bitmap));
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(bitmap.width());
    format.setHeight(bitmap.height());
    hWnd->insertImage(format);
    return 1;
}

int32_t RtfInsertTable(tagRtfTableParam param)
{
    QTextCursor* cursor = param.m_hWnd;
    if (!cursor || cursor->isNull() || !cursor->document())
        return 0;
    if (!ScrivaneGuiApplication::ensure())
        return 0;
    const QTextDocument* document = cursor->document();
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 600 pixels become 9000. The product
    // is formed in 64 bits because a large pixel width times 15 exceeds 32 bits.
    qint64 widthTw = qint64(param.m_nTableWidth) * 15;
    // The layout's text width comes first, then the page width; without either the builder gets 0.
    // Fractions of a pixel are dropped before scaling: 500.7 becomes 500, or 7500 twips.
    if (param.m_nTableWidth <= 0) {
        const qreal client = document->textWidth() > 0 ? document->textWidth() : document->pageSize().width();
        // Capped before the conversion: a width beyond 32-bit twips is refused by the builder.
        widthTw = client > 0 ? qint64(std::min<qreal>(client, INT32_MAX)) * 15 : 0;
    }
    const QByteArray rtf =
        RtfTableBuilder::Build(param.m_nRows, param.m_nCols, widthTw, param.m_pColWidths, param.m_nWidthMode);
    if (rtf.isEmpty())
        return 0;
    // The table is parsed into a document of its own, so a failed read leaves the editor's
    // contents and selection as they were.
    QTextDocument table;
    RtfReader reader;
    if (!reader.read(rtf, &table))
        return 0;
    cursor->insertFragment(QTextDocumentFragment(&table));
    return 1;
}

namespace {

// RtfToBitmaps and RtfToBitmapsFrom: every page, or those from the first that a change at
// `from.position` can alter.
int32_t renderPages(const tagRtfSource* pSource, const tagRtfSize* pSize, const tagRtfRect* pMargins,
                    PageRenderer::From from, RTF_HBITMAP** ppPages, int32_t* pCount)
{
    // Type 4 lies inside this range but has no case in the switch below, where the default refuses
    // it.
    if (!pSource || pSource->m_nType < RTF_SRC_STREAM || pSource->m_nType > RTF_SRC_IMAGEFILE)
        return RTF_ERR_PARAM;
    if (!pSource->m_pSource || !pSize || pSize->cx <= 0 || pSize->cy <= 0 || !ppPages || !pCount)
        return RTF_ERR_PARAM;

    const QSize size(pSize->cx, pSize->cy);
    QMargins margins;
    if (pMargins) {
        // Each margin is limited to one page side in either direction, negative values included:
        // on a page 800 wide a left margin of 5000 becomes 800 and -5000 becomes -800. Without
        // pMargins all four are 0.
        margins = QMargins(std::clamp(pMargins->left, -size.width(), size.width()),
                           std::clamp(pMargins->top, -size.height(), size.height()),
                           std::clamp(pMargins->right, -size.width(), size.width()),
                           std::clamp(pMargins->bottom, -size.height(), size.height()));
    }
    const QRgb colour = fromColorRef(pSource->m_clrBack);
    const int valign = pSource->m_nVAlign;
    if (!ScrivaneGuiApplication::ensure())
        return RTF_ERR_WINDOW;

    // Rich text pages are 32-bit: a page size beyond what one call may allocate is refused
    // before anything is laid out.
    const bool richText = pSource->m_nType <= RTF_SRC_RICHEDIT;
    // Types 0 to 3 count as rich text, which depends on the numbering of RTF_SRC_*. Picture files
    // skip this test and go to ImageFrameRenderer with the same size.
    if (richText && qint64(size.width()) * size.height() * 4 > PageRenderer::kMaxPageBytes)
        return RTF_ERR_WINDOW;

    // Owns the bitmaps until handOut releases them, so a return before that frees whatever was
    // rendered.
    PageRenderer::Pages pages;
    int result = RTF_ERR_PARAM;
    switch (pSource->m_nType) {
    case RTF_SRC_STREAM:
        result = PageRenderer::RenderStreamPages(static_cast<QIODevice*>(pSource->m_pSource), margins, colour,
                                                 valign, pages, size, from);
        break;
    case RTF_SRC_RTFFILE:
    case RTF_SRC_WORDDOC: {
        RTF_STREAM stream = nullptr;
        // Whatever the reason for the failure, the HRESULT is reduced to RTF_ERR_SOURCE, as the
        // two functions have separate sets of results.
        if (RTF_FileToStream(pSource, &stream) != RTF_S_OK || !stream)
            return RTF_ERR_SOURCE;
        std::unique_ptr<QIODevice> owned(stream);
        result = PageRenderer::RenderStreamPages(owned.get(), margins, colour, valign, pages, size, from);
        break;
    }
    case RTF_SRC_RICHEDIT:
        result =
            PageRenderer::RenderRichEditPages(size, static_cast<const QTextDocument*>(pSource->m_pSource),
                                              margins, colour, valign, pages, from);
        break;
    // Margins, background, placement and `from` play no part for a picture file. The caller's
    // first page index therefore keeps its initial 0, and a file that cannot be opened is a
    // parameter error rather than a source error.
    case RTF_SRC_IMAGEFILE: {
        std::unique_ptr<QFile> file = RegularFile::open(pathFrom(pSource->m_pSource));
        if (!file)
            return RTF_ERR_PARAM;
        result = ImageFrameRenderer::RenderImageFrames(file.get(), size, pages);
        break;
    }
    default: return RTF_ERR_PARAM;
    }
    // Leaves before handOut, so the caller's array and count stay untouched on an error.
    if (result < 0)
        return result;
    const int32_t handed = handOut(pages, ppPages, pCount);
    // handOut answers 0 both for no pages and for a failed allocation; entries still present in
    // `pages` identify the second case.
    if (handed == 0 && !pages.empty())
        return 0; // no array for the pages: none were handed out
    // The page count of the whole source: those handed out, after the ones left out.
    return from.firstPage ? int32_t(result) : handed;
}

} // namespace

int32_t RtfToBitmaps(const tagRtfSource* pSource, const tagRtfSize* pSize, const tagRtfRect* pMargins,
                     RTF_HBITMAP** ppPages, int32_t* pCount, int32_t /*nReserved*/)
{
    return renderPages(pSource, pSize, pMargins, {}, ppPages, pCount);
}

int32_t RtfToBitmapsFrom(const tagRtfSource* pSource, const tagRtfSize* pSize, const tagRtfRect* pMargins,
                         int32_t nPosition, RTF_HBITMAP** ppPages, int32_t* pCount, int32_t* pFirstPage)
{
    // Checked before any rendering, since renderPages sees only the address of the local index.
    if (!pFirstPage)
        return RTF_ERR_PARAM;
    int first = 0;
    // If a source has 12 pages and the first affected index is 7, the array and *pCount cover 5
    // pages, *pFirstPage is 7 and the result is 12. The local index keeps *pFirstPage unwritten
    // when the result is negative.
    const int32_t result = renderPages(pSource, pSize, pMargins, {nPosition, &first}, ppPages, pCount);
    if (result >= 0)
        *pFirstPage = first;
    return result;
}
