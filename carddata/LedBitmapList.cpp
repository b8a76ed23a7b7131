#include "carddata/LedBitmapList.h"

#include "animation/Kinora.h"
#include "carddata/ContentFile.h"
#include "carddata/LedPixelPacker.h"
#include "richtext/ImageFrameRenderer.h"
#include "richtext/MetafileDecoder.h"
#include "richtext/PictureDecoder.h"
#include "richtext/Scrivane.h"
#include "tables/GridCtrl.h"
#include "tables/GridDecode.h"

#include <QBuffer>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>
#include <atomic>
#include <climits>

KORV_IMPLEMENT_SERIAL(CLedBitmapList, CObject, 0)

namespace {

std::atomic<CLedBitmapList::AnimationRenderer> g_animationRenderer{nullptr};

QString Extension(const QString& path)
{
    const QString lower = path.toLower();
    const qsizetype dot = lower.lastIndexOf(u'.');
    return dot < 0 ? QString() : lower.mid(dot + 1);
}

void SetError(QString* error, const QString& text)
{
    if (error && error->isEmpty())
        *error = text;
}

// The size text of an animated-text file read as a decimal integer: leading blanks, an
// optional sign, then digits up to the first other character (no digits: 0). Saturates.
int ParseDecimal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - u'0'), INT_MAX);
    return int(negative ? -value : value);
}

// A plain-text file as an RTF document: its lines in red 12-point text, so that the
// rich-text library renders it like an RTF file. UTF-8, else GB18030.
QByteArray PlainTextToRtf(const QByteArray& bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (utf8.hasError()) {
        QStringDecoder gb("GB18030");
        text = gb.isValid() ? QString(gb.decode(data)) : QString::fromLatin1(data);
    }
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil WenQuanYi Zen Hei Sharp;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;}\\pard\\f0\\fs24\\cf1 ";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            rtf += "\\par ";
        } else if (c == u'\n') {
            rtf += "\\par ";
        } else if (c == u'\t') {
            rtf += "\\tab ";
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            rtf += '\\';
            rtf += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            rtf += char(c);
        } else if (c >= 0x80) {
            rtf += "\\u" + QByteArray::number(int(int16_t(c))) + '?';
        }
    }
    rtf += '}';
    return rtf;
}

} // namespace

namespace {
// Marks the reason of a table cut at the page limit; a control character no other reason
// starts with (they start with the path or a sentence).
const QString kTablePagesCut = QStringLiteral("\u001Etable pages kept: ");
} // namespace

QString CLedBitmapList::TablePagesCutReason(int pagesKept)
{
    return kTablePagesCut + QString::number(pagesKept);
}

int CLedBitmapList::TablePagesKept(const QString& error)
{
    if (!error.startsWith(kTablePagesCut))
        return -1;
    bool ok = false;
    const int kept = error.mid(kTablePagesCut.size()).toInt(&ok);
    return ok ? kept : -1;
}

int CLedBitmapList::ClassifyFile(const QString& path)
{
    const QString ext = Extension(path);
    if (ext.isEmpty())
        return CONTENT_OTHER;
    // PNG and JPEG are offered by the file dialogs, so they are pictures too.
    if (ext == u"bmp" || ext == u"jpg" || ext == u"wmf" || ext == u"dib" || ext == u"png" || ext == u"jpeg")
        return CONTENT_PICTURE;
    if (ext == u"rtf" || ext == u"doc" || ext == u"txt" || ext == u"docx")
        return CONTENT_RICHTEXT;
    if (ext == u"grid")
        return CONTENT_TABLE;
    if (ext == u"gif")
        return CONTENT_GIF;
    if (ext == u"qvf")
        return CONTENT_ANIMATION;
    return CONTENT_OTHER;
}

int CLedBitmapList::RenderFile(ILedAnimTextSource* owner, const QString& path, IAreaPreviewWindow* window,
                               QSize clientSize, int border, QString* error)
{
    m_pPreviewWnd = window;
    const int t = std::max(border, 0);
    const size_t before = m_frames.size();
    const int kind =
        Render(owner, path, clientSize.width() - 2 * t, clientSize.height() - 2 * t, false, error, {});
    // The new frames (at the head) as the screen lights them, once for every showing.
    for (size_t i = 0; i + before < m_frames.size(); ++i)
        m_frames[i] = CLedPixelPacker::LitImage(m_frames[i], m_bSingleColour);
    return kind;
}

int CLedBitmapList::RenderFileForCard(ILedAnimTextSource* owner, const QString& path, int width, int height,
                                      QString* error, const std::function<bool()>& stop)
{
    return Render(owner, path, width, height, true, error, stop);
}

QImage CLedBitmapList::LoadPictureForCard(const QString& path, int width, int height, QString* error,
                                          const std::function<bool()>& stop)
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage frame(width, height, QImage::Format_RGB32);
    frame.fill(Qt::black);
    if (path.isEmpty())
        return frame;
    QByteArray bytes;
    QString why;
    if (!CContentFile::ReadRegular(path, &bytes, &why)) {
        SetError(error, why);
        return frame;
    }
    if (Extension(path) == u"wmf") {
        // A metafile is drawn at the frame's size rather than stretched from pixels.
        const QImage drawing = MetafileDecoder::RenderWmf(bytes, QSize(width, height), &why);
        if (drawing.isNull()) {
            SetError(error, QStringLiteral("%1: %2").arg(path, why));
            return frame;
        }
        QPainter painter(&frame);
        painter.drawImage(0, 0, drawing);
        return frame;
    }
    // Bounded in memory, scans and time: a refused picture is sent blank and named.
    const QImage picture = CPictureDecoder::Decode(bytes, path, &why, stop);
    bytes = QByteArray();
    if (picture.isNull()) {
        SetError(error, why);
        return frame;
    }
    // Stretched over the whole frame, nearest pixel, then drawn over black (transparency).
    const QImage scaled = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter painter(&frame);
    painter.drawImage(0, 0, scaled);
    return frame;
}

int CLedBitmapList::RtfToBitmapList(const tagRtfSource* source, const tagRtfSize* size,
                                    const tagRtfRect* margins, int* count, int reserved)
{
    RTF_HBITMAP* pages = nullptr;
    int32_t n = 0;
    const int32_t result = RtfToBitmaps(source, size, margins, &pages, &n, reserved);
    if (result > 0 && n > 0 && pages) {
        for (int32_t i = 0; i < n; ++i) {
            if (pages[i])
                AddHead(*pages[i]);
            delete pages[i];
        }
    }
    if (pages)
        RTF_FreePtr(pages);
    if (count)
        *count = result > 0 ? n : 0;
    return result;
}

int CLedBitmapList::RtfToBitmapListFrom(const tagRtfSource* source, const tagRtfSize* size,
                                        const tagRtfRect* margins, int position, int* rendered)
{
    if (rendered)
        *rendered = 0;
    RTF_HBITMAP* pages = nullptr;
    int32_t n = 0, first = 0;
    const int32_t result =
        RtfToBitmapsFrom(source, size, margins, position > 0 ? position : 0, &pages, &n, &first);
    if (result > 0 && first > GetCount()) {
        // The pages to keep are not all here: the whole text instead.
        for (int32_t i = 0; i < n; ++i)
            delete pages[i];
        RTF_FreePtr(pages);
        RemoveAll();
        int count = 0;
        const int whole = RtfToBitmapList(source, size, margins, &count, 0);
        if (rendered)
            *rendered = count;
        return whole;
    }
    // The head is the last page: the pages from `first` on are the first GetCount() - first.
    if (result > 0)
        m_frames.erase(m_frames.begin(), m_frames.begin() + (GetCount() - first));
    else
        RemoveAll();
    if (result > 0 && pages) {
        for (int32_t i = 0; i < n; ++i) {
            if (pages[i])
                m_frames.push_front(std::move(*pages[i]));
            delete pages[i];
        }
    }
    if (pages)
        RTF_FreePtr(pages);
    if (rendered)
        *rendered = result > 0 ? n : 0;
    return result;
}

void CLedBitmapList::SetAnimationRenderer(AnimationRenderer renderer)
{
    g_animationRenderer.store(renderer);
}

int CLedBitmapList::AnimationToBitmapList(const tagKNAnimParam* param, int* count)
{
    if (const AnimationRenderer standIn = g_animationRenderer.load())
        return standIn(param, this, count);
    tagKNFrame* frames = nullptr;
    int n = 0;
    const int result = KNToBitmaps(param, &frames, &n);
    if (result > 0 && frames) {
        for (int i = 0; i < n; ++i) {
            if (frames[i].m_hBitmap) {
                AddHead(*KN_BitmapImage(frames[i].m_hBitmap));
                KN_FreeBitmap(frames[i].m_hBitmap);
            }
        }
    }
    if (frames)
        KN_FreePtr(frames);
    if (count)
        *count = result > 0 ? n : 0;
    return result;
}

void CLedBitmapList::FillAnimParam(const tagAnimTextSettings& s, int width, int height, int delayFactor,
                                   tagKNAnimParam* param)
{
    *param = tagKNAnimParam{};
    param->m_pszText = reinterpret_cast<const char16_t*>(s.text.utf16());
    param->m_nEffectId = s.effect + 1;
    // The alignment is a shift count: a damaged file must not shift by any amount.
    const int align = std::clamp(s.alignment, 0, 2);
    param->m_nAlign = (1 << align) | KN_ALIGN_VCENTER;
    param->m_nWidth = width;
    param->m_nHeight = height;
    param->m_clrBack = 0xFF000000;
    // The face name: at most 31 characters and the terminator.
    const qsizetype faceLength = std::min<qsizetype>(s.faceName.size(), 31);
    for (qsizetype i = 0; i < faceLength; ++i)
        param->m_font.m_szFaceName[i] = s.faceName[i].unicode();
    param->m_font.m_szFaceName[faceLength] = 0;
    param->m_font.m_nSize = int(qint64(ParseDecimal(s.fontSize)) * 20 / 15);
    param->m_font.m_nStyle = (s.bold ? 1 : 0) | (s.italic ? 2 : 0) | (s.underline ? 4 : 0);
    const uint32_t c = s.crText;
    param->m_font.m_clrText = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    param->m_wDelay = uint32_t(qint64(s.speed) * delayFactor);
}

int CLedBitmapList::Render(ILedAnimTextSource* owner, const QString& path, int width, int height,
                           bool forCard, QString* error, const std::function<bool()>& stop)
{
    const int kind = ClassifyFile(path);
    switch (kind) {
    case CONTENT_PICTURE: {
        const QImage frame = LoadPictureForCard(path, width, height, error, stop);
        if (!frame.isNull())
            AddHead(frame);
        break;
    }
    case CONTENT_GIF: {
        // Every frame through the bounded decoder, whatever the file holds under its name.
        if (width <= 0 || height <= 0)
            break;
        QByteArray bytes;
        QString why;
        if (!CContentFile::ReadRegular(path, &bytes, &why)) {
            SetError(error, why);
            break;
        }
        std::vector<std::unique_ptr<QImage>> pages;
        if (ImageFrameRenderer::RenderImageFrames(bytes, path, QSize(width, height), pages, &why, stop) < 0) {
            SetError(error, why);
            break;
        }
        for (std::unique_ptr<QImage>& page : pages)
            m_frames.push_front(std::move(*page));
        break;
    }
    case CONTENT_RICHTEXT: {
        if (width <= 0 || height <= 0)
            break;
        const QString ext = Extension(path);
        tagRtfSource source{};
        source.m_nVAlign = m_nVAlign;
        source.m_clrBack = 0;
        QByteArray bytes;
        QBuffer stream;
        QString why;
        if (ext == u"doc" || ext == u"docx") {
            // The library opens these by path: only a regular file is handed on.
            if (!CContentFile::IsRegular(path, &why)) {
                SetError(error, why);
                break;
            }
            source.m_nType = RTF_SRC_WORDDOC;
            source.m_pSource = const_cast<char16_t*>(reinterpret_cast<const char16_t*>(path.utf16()));
        } else {
            // RTF and plain text are read here and given as a stream of RTF.
            if (!CContentFile::ReadRegular(path, &bytes, &why)) {
                SetError(error, why);
                break;
            }
            if (ext == u"txt")
                bytes = PlainTextToRtf(bytes);
            stream.setBuffer(&bytes);
            stream.open(QIODevice::ReadOnly);
            source.m_nType = RTF_SRC_STREAM;
            source.m_pSource = static_cast<QIODevice*>(&stream);
        }
        const tagRtfSize size{width, height};
        int count = 0;
        const int result = RtfToBitmapList(&source, &size, nullptr, &count, 0);
        if (result <= 0)
            SetError(error, QStringLiteral("%1: cannot be rendered (%2)").arg(path).arg(result));
        break;
    }
    case CONTENT_TABLE: {
        if (width <= 0 || height <= 0)
            break;
        // The table renderer opens the file itself: only a regular file is handed on. A file
        // that cannot be read gives one page of background, as the renderer does for it.
        CGridDecode decode;
        decode.SetSingleColour(m_bSingleColour);
        QString why;
        // Each page goes into the list as soon as it is drawn, at 16 bits a pixel (the depth
        // of the library's picture pages; lossless for the card's colours), first page first,
        // so the head ends as the last page.
        const int before = GetCount();
        const auto add = [this](QImage&& page) { m_frames.push_front(std::move(page)); };
        if (CContentFile::IsRegular(path, &why)) {
            decode.Decode(path, QSize(width, height), kTablePageFormat, add, &why);
        } else {
            const CGridCtrl empty;
            decode.Decode(empty, QSize(width, height), kTablePageFormat, add);
        }
        if (!why.isEmpty())
            SetError(error, why);
        if (decode.PagesLeftOut() > 0)
            SetError(error, TablePagesCutReason(GetCount() - before));
        break;
    }
    case CONTENT_ANIMATION: {
        tagAnimTextSettings settings;
        QString why;
        if (owner && !owner->LoadAnimText(path, &settings, &why))
            SetError(error, why);
        if (!forCard && settings.faceName.isEmpty())
            break;
        if (width <= 0 || height <= 0)
            break;
        tagKNAnimParam param;
        FillAnimParam(settings, width, height, forCard ? 5 : 100, &param);
        int count = 0;
        const int result = AnimationToBitmapList(&param, &count);
        if (result <= 0)
            SetError(error, QStringLiteral("%1: cannot be rendered (%2)").arg(path).arg(result));
        break;
    }
    default: break;
    }
    return kind;
}
