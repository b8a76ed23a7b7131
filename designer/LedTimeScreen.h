// The preview window of a count-down area: the fixed text and the time left until (or passed since)
// the target, counted from the current time, where the compile's layout puts them and drawn from
// the glyphs the card receives. A fit sizes the area to the two texts.
#pragma once

#include "designer/LedPartScreen.h"

class CLedTimeObj;

class CLedTimeScreen : public CLedPartScreen
{
    Q_OBJECT
public:
    CLedTimeScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);

protected:
    QSize ContentSize() const override;
    void DrawContentInto(QImage& image, const QRect& inner) override;
};
