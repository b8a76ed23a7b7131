/*
 * Holds an area's stored rectangle, border and font, and turns them into the values the card
 * writers need. Everything that depends on the screen is reached through m_pProgram, so an area
 * without a program falls back to defaults: no program border, series K5, the largest screen size.
 * FitToScreen changes the stored rectangle, while HeldRect works out a bounded copy, and the
 * header, the frame and the checks are built from that copy. BuildUsbData ties the pieces
 * together: it checks the screen and the content rectangle, compiles the content through the
 * virtual BuildCardData, then puts the header in front of it.
 */
#include "model/LedAreaObj.h"
#include "model/PlayListArea.h"

#include "carddata/CardModel.h"
#include "carddata/LedAreaCardWriter.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedPixelPacker.h"
#include "carddata/LedProgramCardWriter.h"
#include "carddata/LedScreenCardWriter.h"
#include "carddata/LedTextCardWriter.h"
#include "model/AreaGeometry.h"
#include "model/AreaPreviewWindow.h"
#include "model/DocumentModified.h"
#include "model/LedFileItem.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedUsbExportFiles.h"
#include "model/ModelGlobals.h"
#include "model/ObjectChange.h"
#include "platform/Archive.h"

KORV_IMPLEMENT_SERIAL(CLedAreaObj, CObject, 0)

CLedAreaObj::CLedAreaObj() = default;

// The area starts at 0,0 with no program, so the given size is taken as it is; SetProgram later
// attaches the area and fits it.
CLedAreaObj::CLedAreaObj(const QString& name, int width, int height)
    : CObjHolder(name), m_nHeight(height), m_nWidth(width), m_logFont(DefaultTextFont())
{}

CLedAreaObj::~CLedAreaObj()
{
    // The window holds on to this area, so it is told to let go before the members disappear.
    // m_pPreviewWnd must therefore be null or point to a living window at this moment.
    if (m_pPreviewWnd)
        m_pPreviewWnd->DetachArea();
}

void CLedAreaObj::Serialize(CArchive& ar)
{
    // Both branches must name the same fields in the same order, height before width, because the
    // archive carries no field names. The casts fix each stored integer at 32 bits. The play list,
    // type code and colour index are not written here.
    if (ar.IsStoring()) {
        ar << int32_t(m_nReservedC) << m_strName << int32_t(m_nX) << int32_t(m_nY) << int32_t(m_nHeight)
           << int32_t(m_nWidth) << int32_t(m_nReservedA) << int32_t(m_nReservedB);
        SerializeLogFont(ar, m_logFont);
        ar << uint32_t(m_crDesign) << int32_t(m_bBorder);
        m_border.Serialize(ar);
    } else {
        ar >> m_nReservedC >> m_strName >> m_nX >> m_nY >> m_nHeight >> m_nWidth >> m_nReservedA >>
            m_nReservedB;
        SerializeLogFont(ar, m_logFont);
        ar >> m_crDesign >> m_bBorder;
        m_border.Serialize(ar);
        // The links to the window and the program are not part of the archive. Until a program is
        // set again, GetScreen returns null and the screen-dependent values are the defaults.
        m_pPreviewWnd = nullptr;
        m_pProgram = nullptr;
        m_nReservedD = 0;
    }
}

void CLedAreaObj::SetPreviewWindow(IAreaPreviewWindow* window)
{
    m_pPreviewWnd = window;
}

void CLedAreaObj::EditContent()
{}

CLedScreenObj* CLedAreaObj::GetScreen() const
{
    return m_pProgram ? m_pProgram->m_pScreen : nullptr;
}

int CLedAreaObj::GetCardSeries() const
{
    // The K5 fallback also means that HasBorder is false without a screen, since it asks for K6.
    const CLedScreenObj* screen = GetScreen();
    return screen ? screen->m_nCardSeries : CARD_SERIES_K5;
}

void CLedAreaObj::SetProgram(CLedProgramObj* program)
{
    // The program has to be stored first, because FitToScreen finds the screen through it. With a
    // null program the base fit leaves the rectangle alone.
    m_pProgram = program;
    FitToScreen();
}

int CLedAreaObj::GetProgramBorder() const
{
    // A border that is switched off counts as 0 even though its settings, and so its thickness,
    // are still stored.
    return m_pProgram && m_pProgram->m_border.m_bShow ? m_pProgram->m_border.GetThickness() : 0;
}

int CLedAreaObj::FitToScreen()
{
    const CLedScreenObj* screen = GetScreen();
    if (!screen)
        return 0;
    // The two axes are fitted independently, each against the bounded screen length and the same
    // border thickness. A returned 0 can mean either no border or no screen.
    const int t = GetProgramBorder();
    CAreaGeometry::FitSpan(m_nX, m_nWidth, CAreaGeometry::BoundedWidth(screen->m_nWidth), t);
    CAreaGeometry::FitSpan(m_nY, m_nHeight, CAreaGeometry::BoundedHeight(screen->m_nHeight), t);
    return t;
}

QRect CLedAreaObj::HeldRect() const
{
    const CLedScreenObj* screen = GetScreen();
    return CAreaGeometry::Held(m_nX, m_nY, m_nWidth, m_nHeight, screen ? screen->m_nWidth : kMaxScreenWidth,
                               screen ? screen->m_nHeight : kMaxScreenHeight, GetProgramBorder());
}

int CLedAreaObj::GetCardX() const
{
    const int x = HeldRect().x();
    const CLedScreenObj* screen = GetScreen();
    if (!screen)
        return x;
    // The size table depends on both the card model and the module type, and the row is searched
    // by the screen's size.
    const tagSizeRow* rows = GetSupportedSizes(screen->m_nCardModel, screen->m_nModuleType);
    const int row = FindSizeRow(rows, screen->m_nWidth, screen->m_nHeight);
    if (row < 0)
        return x; // no buffer row fits: x unchanged
    // Shifts x by the buffer's extra width. With a screen 100 wide, a row 128 wide and x at 10,
    // the card x is 10 - 100 + 128 = 38.
    return x - screen->m_nWidth + rows[row].nWidth;
}

CardAreaFrame CLedAreaObj::CardFrame(int align, int colorMode, int colorSwap) const
{
    const QRect held = HeldRect(); // the stored rectangle held inside the screen
    CardAreaFrame f;
    // Width and height are the full held size here, with the border passed beside them. GetHeader,
    // in contrast, has the border already taken off.
    f.width = held.width();
    f.height = held.height();
    f.border = ContentBorder();
    f.cardX = GetCardX();
    f.y = held.y();
    f.series = GetCardSeries();
    f.colorMode = colorMode;
    f.colorSwap = colorSwap;
    f.align = align;
    return f;
}

bool CLedAreaObj::IsContinuousMove(int effect, int cardSeries)
{
    return CLedTextCardWriter::IsContinuousMove(effect, cardSeries);
}

void CLedAreaObj::SyncPageGeometry()
{
    NotifyObjectChanged(this, ObjectChange::Rect);
}

CLedFileItem* CLedAreaObj::AddFileItem(const QString& path, QString* name, int vAlign)
{
    // The kind decides how the item is named: a picture gets a name made by the play list, a video
    // is named by its path and starts with effect 2. Other kinds return null and leave *name
    // untouched.
    CLedFileItem* item = nullptr;
    if (m_nTypeCode == AREA_PICTURE) {
        item = new CLedFileItem(path, m_pPreviewWnd, GetCardSeries(), vAlign);
        item->m_strName = m_fileList.MakeItemName(item);
    } else if (m_nTypeCode == AREA_VIDEO) {
        item = new CLedFileItem(path, m_pPreviewWnd, GetCardSeries(), 0);
        item->m_strName = path;
        item->m_nEffect = 2;
    } else {
        return nullptr;
    }
    if (name)
        *name = item->m_strName;
    {
        // The Edit object must enclose the change to the list, and its own block ends it before
        // the document is marked as modified.
        const CPlayListArea::Edit edit(*this);
        m_fileList.AddHead(item);
    }
    MarkDocumentModified();
    return item;
}

// ---- Card data shared by the kinds (the writers live in CLedAreaCardWriter and CLedPixelPacker)

void CLedAreaObj::WriteAreaHeader(CLedCardBuffer& buffer, uint32_t contentOffset, int align)
{
    // Hands over the width the preview last rendered; a kind that measures its own width calls
    // WriteHeaderRecord with that instead.
    WriteHeaderRecord(buffer, contentOffset, align, m_nLastFrameWidth);
}

void CLedAreaObj::BuildCardData(CLedCardBuffer& buffer, int, int, int)
{
    CLedAreaCardWriter::RefuseKind(m_strName, buffer);
}

void CLedAreaObj::WriteHeaderRecord(CLedCardBuffer& buffer, uint32_t contentOffset, int align,
                                    int lastFrameWidth) const
{
    CLedAreaCardWriter::WriteHeader(buffer, GetHeader(contentOffset, align, lastFrameWidth));
}

CLedAreaCardWriter::Header CLedAreaObj::GetHeader(uint32_t contentOffset, int align, int lastFrameWidth) const
{
    const CLedScreenObj* screen = GetScreen();
    const int t = ContentBorder();
    CLedAreaCardWriter::Header h;
    h.typeCode = m_nTypeCode;
    h.cardModel = screen ? screen->m_nCardModel : 0;
    h.series = GetCardSeries();
    h.border = HasBorder() ? 1 : 0;
    const QRect held = HeldRect();
    // The border is taken off on both sides. A held size of 64 x 32 with thickness 2 gives a
    // content of 60 x 28, moved by 2 in x and y.
    h.x = GetCardX() + t;
    h.y = held.y() + t;
    h.width = held.width() - 2 * t;
    h.height = held.height() - 2 * t;
    h.lastFrameWidth = lastFrameWidth;
    h.contentOffset = contentOffset;
    h.align = align;
    return h;
}

tagUsbExportResult CLedAreaObj::ExportUsbData(const QString& path)
{
    CLedCardBuffer buffer; // the payload size: what one card buffer carries
    // No status is checked here: a failed build leaves its status in the buffer, which goes to
    // WriteBuffer as it is.
    BuildUsbData(buffer);
    return CLedUsbExportFiles::WriteBuffer(path, buffer);
}

void CLedAreaObj::BuildUsbData(CLedCardBuffer& buffer)
{
    constexpr int kAlign = CLedProgramCardWriter::kAlign;
    const CLedScreenObj* screen = GetScreen();
    // The screen's own colour type: unlike the card data, no model forces double colour here.
    const int colorMode = screen ? screen->m_nColorType : COLOR_MODE_SINGLE;
    const int colorSwap = screen ? screen->m_bColorSwap : 0;
    if (screen && !CLedScreenCardWriter::CheckPackedScreen(buffer, screen->m_nWidth, screen->m_nHeight,
                                                           colorMode, screen->m_strName))
        return;
    if (!CheckContentRect(buffer))
        return;
    // The content is compiled first: some kinds measure in it what their header carries.
    CLedCardBuffer content(buffer.Limit());
    BuildCardData(content, colorMode, colorSwap, kAlign);
    // Warnings are copied before the failure test, so they reach the caller even when the content
    // could not be compiled.
    for (const QString& warning : content.Warnings())
        buffer.AddWarning(warning);
    if (content.Failed()) {
        buffer.Fail(content.Status(), content.StatusText());
        return;
    }
    // On series 1 and 2 the header's offset field names where the content starts in this
    // file (the writer stores the offset less the 2 that the card data's offset carries).
    CLedCardBuffer header;
    // A trial header is written just to learn its length, with 0 as a placeholder offset. With a
    // header of 20 bytes the offset passed below is 1 + 20 + 2 = 23, stored as 21: the content's
    // index after the leading 0 byte and the header.
    WriteAreaHeader(header, 0, kAlign);
    buffer.PutU8(0);
    WriteAreaHeader(buffer, uint32_t(1 + header.Size() + 2), kAlign);
    buffer.PutBytes(content.Data().constData(), content.Size());
}

bool CLedAreaObj::CheckContentRect(CLedCardBuffer& buffer) const
{
    const QRect held = HeldRect();
    return CLedAreaCardWriter::CheckContentRect(held.width(), held.height(), ContentBorder(), m_strName,
                                                buffer);
}

void CLedAreaObj::BuildBorderData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) const
{
    if (HasBorder())
        CLedAreaCardWriter::WriteBorderBlock(buffer, m_border, colorMode, colorSwap, align, GetCardSeries());
}

void CLedAreaObj::PackBitmapPixels(const QImage& bitmap, CLedCardBuffer& buffer, int x, int width, int rows,
                                   int colorMode, int colorSwap, int align) const
{
    // A rendered frame is packed for the series of this area's own screen; the static packers
    // below have no area to ask and take the series as a parameter.
    CLedPixelPacker::Pack(CLedPixelPacker::SourceBitmap, bitmap, buffer, x, width, rows, colorMode, colorSwap,
                          align, GetCardSeries());
}

void CLedAreaObj::PackPixels(const QImage& surface, CLedCardBuffer& buffer, int x, int width, int rows,
                             int colorMode, int colorSwap, int align, int series)
{
    CLedPixelPacker::Pack(CLedPixelPacker::SourceDc, surface, buffer, x, width, rows, colorMode, colorSwap,
                          align, series);
}

void CLedAreaObj::PackBorderPixels(const QImage& surface, CLedCardBuffer& buffer, int x, int width, int rows,
                                   int colorMode, int colorSwap, int align, int series)
{
    CLedPixelPacker::Pack(CLedPixelPacker::SourceBorder, surface, buffer, x, width, rows, colorMode,
                          colorSwap, align, series);
}

void CLedAreaObj::PackImagePixels(const QImage& image, CLedCardBuffer& buffer, int x, int width, int rows,
                                  int colorMode, int colorSwap, int align, int series)
{
    CLedPixelPacker::Pack(CLedPixelPacker::SourceImage, image, buffer, x, width, rows, colorMode, colorSwap,
                          align, series);
}
