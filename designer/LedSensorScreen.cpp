/*
 * Reads the sensor area's card parameters and fonts, lets the card writer measure or place the two
 * texts, and passes the result to the base class to draw. Measuring and drawing both start with
 * Read, so an area of another kind yields no size and no picture.
 */
#include "designer/LedSensorScreen.h"

#include "carddata/LedFontMetric.h"
#include "model/LedSensorAreaObj.h"

CLedSensorScreen::CLedSensorScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background)
    : CLedPartScreen(host, rect, background)
{}

// The fonts and rectangles handed out point into the area object, so they are valid only as long
// as it lives. On false the outputs are left untouched.
bool CLedSensorScreen::Read(CLedSensorCardWriter::Params* p, const LogFontRecord** fixedFont,
                            const LogFontRecord** valueFont, tagPartRect** fixedRect,
                            tagPartRect** valueRect) const
{
    // The cast also gives null for a null area, so one test covers both cases.
    auto* a = dynamic_cast<CLedSensorAreaObj*>(m_pAreaObj);
    if (!a)
        return false;
    *p = a->CardParams(a->SensorKind(), 16);
    *fixedFont = &a->m_lfFixedText;
    *valueFont = &a->m_lfValue;
    *fixedRect = &a->m_rcFixedText;
    *valueRect = &a->m_rcValue;
    return true;
}

QSize CLedSensorScreen::ContentSize() const
{
    CLedSensorCardWriter::Params p;
    const LogFontRecord *fixedFont = nullptr, *valueFont = nullptr;
    tagPartRect *fixedRect = nullptr, *valueRect = nullptr;
    if (!Read(&p, &fixedFont, &valueFont, &fixedRect, &valueRect))
        return {};
    const CLedFontMetric fixedText(fixedFont->lf), value(valueFont->lf);
    int w = 0, h = 0;
    CLedPartCardWriter::ContentSize(CLedSensorCardWriter::Parts(p, {&fixedText, &value}), p.multiLine, &w,
                                    &h);
    return {w, h};
}

void CLedSensorScreen::DrawContentInto(QImage& image, const QRect&)
{
    CLedSensorCardWriter::Params p;
    const LogFontRecord *fixedFont = nullptr, *valueFont = nullptr;
    tagPartRect *fixedRect = nullptr, *valueRect = nullptr;
    if (!Read(&p, &fixedFont, &valueFont, &fixedRect, &valueRect))
        return;
    // Size and border come from the window, so a drag shows at once; they must be set before
    // Layout, which places the texts by them.
    p.width = m_rect.Width();
    p.height = m_rect.Height();
    p.border = BorderThickness();
    const CLedFontMetric fixedText(fixedFont->lf), value(valueFont->lf);
    const CLedSensorCardWriter::Metrics m{&fixedText, &value};
    // The first rectangle belongs to the fixed text, the second to the value. Both are also stored
    // in the area, so drawing updates the object.
    const QList<tagPartRect> rects = CLedSensorCardWriter::Layout(p, m);
    *fixedRect = rects[0];
    *valueRect = rects[1];
    const QList<Part> parts = {
        {rects[0], p.fixedTextStr, p.fixedTextColor, true, p.fixedText},
        {rects[1], CLedSensorCardWriter::SampleText(p), p.valueColor, false, true},
    };
    DrawParts(image, parts, CLedSensorCardWriter::Glyphs(p, m), p.fixedText);
}
