#pragma once

#include "carddata/BorderInfo.h"
#include "carddata/CardAreaFrame.h"
#include "carddata/CardModel.h"
#include "carddata/LedAreaCardWriter.h"
#include "model/LedFileManageList.h"
#include "model/ObjHolder.h"
#include "platform/ColorRef.h"
#include "platform/LogFont.h"

#include <QRect>
#include <QString>
#include <cstdint>

class CLedProgramObj;
class CLedScreenObj;
class IAreaPreviewWindow;
class QImage;

// Base of the ten area kinds: an area's rectangle on the screen, its border, font and
// colours, its play list, its parent program and its preview window, with the
// persistence of all of that and the small operations every kind's card data uses.
class CLedAreaObj : public CObjHolder
{
    KORV_DECLARE_RUNTIME(CLedAreaObj)
public:
    CLedAreaObj(); // for loading: values come from Serialize
    CLedAreaObj(const QString& name, int width, int height);
    ~CLedAreaObj() override;

    void Serialize(CArchive& ar) override;

    // Operations the base adds, in order.
    virtual void SetPreviewWindow(IAreaPreviewWindow* window);
    virtual void EditContent();
    // Keeps the rectangle inside the screen and inside the program's border; returns
    // the border thickness used.
    virtual int FitToScreen();

    // The thickness of the parent program's border (0 when it has none or no program).
    int GetProgramBorder() const;
    // Sets the parent program, then fits the area to the screen.
    void SetProgram(CLedProgramObj* program);
    // The screen of the parent program, or null.
    CLedScreenObj* GetScreen() const;
    int GetCardSeries() const; // of the screen; 1 without a screen

    // The rectangle that is compiled and drawn: the stored one held inside the screen (and
    // the screen inside the largest card), so no value from a file can reach the writers out
    // of range. The stored members stay as they were read.
    QRect HeldRect() const;

    // The x the card data carries: models 11, 12 and 13 keep a display buffer wider
    // than the screen and shift x by the difference.
    int GetCardX() const;
    // The area's frame as every card writer takes it: the held rectangle's size and y, the
    // content border, the card x, the screen's series and the packing.
    CardAreaFrame CardFrame(int align, int colorMode = 0, int colorSwap = 0) const;

    // Border of this area (or of any border owner: an area or a program).
    int GetBorderTileLength() const { return m_border.GetTileLength(); }
    int GetBorderThickness() const { return m_border.GetThickness(); }
    int GetBorderBitmapId() const { return m_border.GetBitmapId(); }
    static int GetBorderTileLength(const tagBorderInfo& border) { return border.GetTileLength(); }
    static int GetBorderThickness(const tagBorderInfo& border) { return border.GetThickness(); }
    static int GetBorderBitmapId(const tagBorderInfo& border) { return border.GetBitmapId(); }

    // Card colour code of a colour: black 3, green 1, yellow 2, anything else red 0.
    static int ColorToCode(COLORREF color) { return CLedAreaCardWriter::ColorToCode(color); }
    // Whether an effect is one of the four continuous moves of the series.
    static bool IsContinuousMove(int effect, int cardSeries);
    bool IsContinuousMove(int effect) const { return IsContinuousMove(effect, GetCardSeries()); }

    // Card data every kind shares. The area header of the content rectangle; text and
    // dynamic areas carry m_nLastFrameWidth in it unless the kind measures its own.
    void WriteAreaHeader(CLedCardBuffer& buffer, uint32_t contentOffset, int align) override;
    // A kind without card data of its own is refused with a status naming the area; every
    // kind that can be sent overrides this.
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;
    void WriteHeaderRecord(CLedCardBuffer& buffer, uint32_t contentOffset, int align,
                           int lastFrameWidth) const;
    // The values of the area header: the content rectangle, the screen's model and series.
    CLedAreaCardWriter::Header GetHeader(uint32_t contentOffset, int align, int lastFrameWidth) const;
    // Whether the area's border is drawn and compiled: area borders exist on series 2 cards only.
    // On other screens m_bBorder is kept as stored (switching the screen back brings it back).
    bool HasBorder() const { return m_bBorder != 0 && GetCardSeries() == CARD_SERIES_K6; }
    // The border thickness that narrows the content (0 without border).
    int ContentBorder() const { return HasBorder() ? GetBorderThickness() : 0; }
    // Fails the buffer with a status naming the area when its content rectangle is empty.
    bool CheckContentRect(CLedCardBuffer& buffer) const;
    // The border block (series 2 bodies start with it) when the area has a border.
    void BuildBorderData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) const;
    // The pixel packers: rows x width pixels of a rendered frame (packed for the screen's
    // series), a drawing surface, a custom border strip or a decoded image, for an area at
    // card x with alignment align.
    void PackBitmapPixels(const QImage& bitmap, CLedCardBuffer& buffer, int x, int width, int rows,
                          int colorMode, int colorSwap, int align) const;
    static void PackPixels(const QImage& surface, CLedCardBuffer& buffer, int x, int width, int rows,
                           int colorMode, int colorSwap, int align, int series);
    static void PackBorderPixels(const QImage& surface, CLedCardBuffer& buffer, int x, int width, int rows,
                                 int colorMode, int colorSwap, int align, int series);
    static void PackImagePixels(const QImage& image, CLedCardBuffer& buffer, int x, int width, int rows,
                                int colorMode, int colorSwap, int align, int series);

    // USB folder export: the area's file at `path`, built by BuildUsbData.
    tagUsbExportResult ExportUsbData(const QString& path) override;
    // The bytes of the area's USB file: 0, the area header with alignment 16, then the
    // content (BuildCardData) packed in the screen's own colour type and colour swap. On
    // series 1 and 2 the header's offset field holds where the content starts in the file.
    // A kind whose file differs overrides this.
    virtual void BuildUsbData(CLedCardBuffer& buffer);

    // The area's rectangle was changed on the design surface: raises the change notification,
    // after which the editors show the new rectangle.
    void SyncPageGeometry();

    // Adds a file to the play list of a picture or animation area; returns the new
    // item (at the head), or null for the other kinds.
    CLedFileItem* AddFileItem(const QString& path, QString* name, int vAlign);

    int m_nX = 0;
    int m_nY = 0;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nReservedA = 16;
    int m_nReservedB = 16;
    int m_nLastFrameWidth = 0; // width of the last frame the preview rendered (text, dynamic)
    int m_nReservedC = 0;
    int m_bBorder = 0;
    tagBorderInfo m_border;
    LogFontRecord m_logFont;
    int m_nColorIndex = 0; // 0 red, 1 green, 2 yellow, 3 black, other red
    COLORREF m_crDesign = 0;
    IAreaPreviewWindow* m_pPreviewWnd = nullptr;
    CLedProgramObj* m_pProgram = nullptr;
    CLedFileManageList m_fileList; // picture, animation and dynamic kinds
    int m_nTypeCode = AREA_TEXT;
    int m_nReservedD = 0; // cleared when loading
    int m_nReservedE = 0;
};
