#pragma once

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

    int m_bMultiLine = 0; // 0 single line (slices), 1 multi-line (pages)
    int m_bCardFont = 0;  // character mode: the card draws with its 16 x 16 font
    QString m_strText;
    int m_nEffect = 3;
    int m_nSpeed = 0;
    int m_nStayTime = 0;
    int m_nLineSpacing = 1;
};
