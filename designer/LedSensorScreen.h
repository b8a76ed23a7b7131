// The preview window of a temperature, humidity or noise area: the fixed text and a sample reading
// (the card reads its sensor), where the compile's layout puts them and drawn from the glyphs the
// card receives. A fit sizes the area to the two texts.
#pragma once

#include "carddata/LedSensorCardWriter.h"
#include "designer/LedPartScreen.h"

struct LogFontRecord;

class CLedSensorScreen : public CLedPartScreen
{
    Q_OBJECT
public:
    CLedSensorScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);

protected:
    QSize ContentSize() const override;
    void DrawContentInto(QImage& image, const QRect& inner) override;

private:
    // The writer's record of the area and its two fonts; false for an area of another kind.
    bool Read(CLedSensorCardWriter::Params* p, const LogFontRecord** fixedFont,
              const LogFontRecord** valueFont, tagPartRect** fixedRect, tagPartRect** valueRect) const;
};
