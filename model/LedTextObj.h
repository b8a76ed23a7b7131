#pragma once

#include "carddata/LedTextCardWriter.h"
#include "model/LedAreaObj.h"

// A text area: a text the user types or imports, sent as rendered frames or, in
// character mode, as cells of the card's own font.
class CLedTextObj : public CLedAreaObj
{
    KORV_DECLARE_RUNTIME(CLedTextObj)
public:
    CLedTextObj(); // for loading
    CLedTextObj(const QString& name, int cardSeries);
    ~CLedTextObj() override;

    void Serialize(CArchive& ar) override;

    // Card data: the header carries the width of the last frame as the compile renders it
    // (not what a preview window last drew); the body is character cells or frames.
    void WriteAreaHeader(CLedCardBuffer& buffer, uint32_t contentOffset, int align) override;
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;
    // What the card-data writer needs of this area.
    CLedTextCardWriter::Params GetCardParams(int colorMode, int colorSwap, int align) const;
    // Replaces the text with the lines of a text file joined without line breaks (UTF-8,
    // else code page 936). A file that cannot be read leaves the text as it was.
    bool LoadTextFile(const QString& path);
    // Asks for a text file (the application's file dialog) and loads it; false when
    // cancelled or unreadable.
    bool ImportTextFile();

    // Property grid: name, geometry and border, content, import button, format, font,
    // colour and the effect items.
    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;

    int m_bMultiLine = 0; // 0 single line (slices), 1 multi-line (pages)
    int m_bCardFont = 0;  // character mode: the card draws with its 16 x 16 font
    QString m_strText;
    int m_nEffect = 3;
    int m_nSpeed = 0;
    int m_nStayTime = 0;
    int m_nLineSpacing = 1;
};
