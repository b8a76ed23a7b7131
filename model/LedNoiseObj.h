#pragma once

#include "carddata/PartRect.h"
#include "model/LedAreaObj.h"

// A noise-level area. The card reads the sensor and draws the value; the area sends
// where the value and an optional fixed text stand, their colours and the glyphs.
class CLedNoiseObj : public CLedAreaObj
{
    KORV_DECLARE_RUNTIME(CLedNoiseObj)
public:
    CLedNoiseObj(); // for loading
    explicit CLedNoiseObj(const QString& name);
    ~CLedNoiseObj() override;

    void Serialize(CArchive& ar) override;

    // Card data: the fixed-text and value part records, the sensor byte and the glyphs.
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;
    // Measures the parts and stores their rectangles.
    void UpdatePartRects();

    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;

    int m_bMultiLine = 0;
    int m_nUnit = 0; // 0 "dB"
    int m_nValueColor = 0;
    int m_nFixedTextColor = 0;
    int m_bFixedText = 0;
    QString m_strFixedText;
    LogFontRecord m_lfValue;
    LogFontRecord m_lfFixedText;
    tagPartRect m_rcFixedText;
    tagPartRect m_rcValue;
};
