// The preview window of a date and time area: the fixed text, date, weekday and time at the current
// time (shifted by the area's time difference), each where the compile's layout puts it and drawn
// from the glyphs the card receives. The date area has no fit.
#pragma once

#include "designer/LedPartScreen.h"

class CLedDateObj;

class CLedDateScreen : public CLedPartScreen
{
    Q_OBJECT
public:
    CLedDateScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);

protected:
    void DrawContentInto(QImage& image, const QRect& inner) override;
};
