#pragma once

#include "carddata/LedDateCardWriter.h"
#include "carddata/PartRect.h"
#include "model/LedAreaObj.h"

// A date and time area: the card shows its own clock as a date, a weekday, a time
// and an optional fixed text, each where the preview drew it, with its format and
// colour index, optionally shifted by a time difference.
class CLedDateObj : public CLedAreaObj
{
    KORV_DECLARE_RUNTIME(CLedDateObj)
public:
    CLedDateObj(); // for loading
    explicit CLedDateObj(const QString& name);
    ~CLedDateObj() override;

    void Serialize(CArchive& ar) override;

    // Card data: the four part records where the layout puts the parts, the time
    // difference and the glyph set, all in the date font but the fixed text.
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;
    CLedDateCardWriter::Params GetCardParams(int align) const;
    // Measures the parts with their fonts and formats and stores their rectangles (what
    // the preview shows and the card data send).
    void UpdatePartRects();

    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;

    int m_bMultiLine = 0;
    LogFontRecord m_lfFixedText;
    int m_bFixedText = 0;
    QString m_strFixedText;
    int m_nFixedTextColor = 0;
    LogFontRecord m_lfDate; // also the font of every glyph but the fixed text
    int m_bShowDate = 1;
    int m_nDateColor = 0;
    int m_nDateFormat = 0; // 0 to 6
    LogFontRecord m_lfWeek;
    int m_bShowWeek = 0;
    int m_nWeekColor = 0;
    int m_nWeekFormat = 0; // 0 to 2
    LogFontRecord m_lfTime;
    int m_bShowTime = 1;
    int m_nTimeColor = 0;
    int m_nTimeFormat = 0; // 0 to 3
    tagPartRect m_rcFixedText;
    tagPartRect m_rcDate;
    tagPartRect m_rcWeek;
    tagPartRect m_rcTime;
    int m_bTimeDiff = 0;
    int m_nTimeDiffSign = 0; // 0 "+", 1 "-"
    int m_nTimeDiffHours = 0;
    int m_nTimeDiffMinutes = 0;
};
