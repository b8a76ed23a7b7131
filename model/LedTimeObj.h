#pragma once

#include "carddata/LedTimeCardWriter.h"
#include "carddata/PartRect.h"
#include "model/LedAreaObj.h"
#include "platform/OleDateTime.h"

// A count-down area: the time left until (or passed since) a target, in the units
// the user chooses, with an optional fixed text. The card counts with its own clock.
class CLedTimeObj : public CLedAreaObj
{
    KORV_DECLARE_RUNTIME(CLedTimeObj)
public:
    CLedTimeObj(); // for loading
    explicit CLedTimeObj(const QString& name);
    ~CLedTimeObj() override;

    void Serialize(CArchive& ar) override;

    // Card data: the fixed-text and count part records, the target in BCD and the glyph
    // set. A target whose year the card cannot carry fails the compile.
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;
    CLedTimeCardWriter::Params GetCardParams(int align, const COleDateTime& now) const;
    // Measures the parts and stores their rectangles.
    void UpdatePartRects(const COleDateTime& now);

    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;
    // Whether the card of this area's screen can carry the target's year.
    bool IsTargetAccepted(const COleDateTime& target) const;
    // The units shown: days 8, hours 4, minutes 2, seconds 1.
    int GetUnitMask() const;

    int m_bMultiLine = 0;
    COleDateTime m_dtTarget;
    LogFontRecord m_lfFixedText;
    int m_bFixedText = 0;
    QString m_strFixedText;
    int m_nFixedTextColor = 0;
    LogFontRecord m_lfValue;
    int m_nValueColor = 0;
    int m_bShowDays = 1;
    int m_bShowHours = 1;
    int m_bShowMinutes = 1;
    int m_bShowSeconds = 1;
    tagPartRect m_rcFixedText;
    tagPartRect m_rcValue;
    // Unit words, fixed in the language loaded when the area was made.
    QString m_strDayUnit;
    QString m_strHourUnit;
    QString m_strMinuteUnit;
    QString m_strSecondUnit;
    COleDateTime m_dtAccepted; // the last target the property grid accepted (not saved)
};
