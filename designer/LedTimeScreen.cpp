/*
 * Measures and draws a count-down area from the card writer's own parameters, so a fit and the
 * picture follow the same rules as the card. Both paths take the current time on each call, so the
 * value text, and with it the measured width, can differ from one call to the next.
 */
#include "designer/LedTimeScreen.h"

#include "carddata/LedFontMetric.h"
#include "carddata/LedTimeCardWriter.h"
#include "model/LedTimeObj.h"

CLedTimeScreen::CLedTimeScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background)
    : CLedPartScreen(host, rect, background)
{}

QSize CLedTimeScreen::ContentSize() const
{
    const auto* area = dynamic_cast<const CLedTimeObj*>(m_pAreaObj);
    if (!area)
        return {};
    const CLedTimeCardWriter::Params p = area->GetCardParams(16, NowOle());
    const CLedFontMetric fixedText(area->m_lfFixedText.lf), value(area->m_lfValue.lf);
    int w = 0, h = 0;
    CLedPartCardWriter::ContentSize(CLedTimeCardWriter::Parts(p, {&fixedText, &value}), p.multiLine, &w, &h);
    return {w, h};
}

void CLedTimeScreen::DrawContentInto(QImage& image, const QRect&)
{
    auto* area = dynamic_cast<CLedTimeObj*>(m_pAreaObj);
    if (!area)
        return;
    CLedTimeCardWriter::Params p = area->GetCardParams(16, NowOle());
    // Size and border come from this window and must be set before Layout, which places both texts
    // from them.
    p.width = m_rect.Width();
    p.height = m_rect.Height();
    p.border = BorderThickness();
    const CLedFontMetric fixedText(area->m_lfFixedText.lf), value(area->m_lfValue.lf);
    const CLedTimeCardWriter::Metrics m{&fixedText, &value};
    const QList<tagPartRect> rects = CLedTimeCardWriter::Layout(p, m);
    // Drawing also writes to the model: the area keeps the two rectangles of its latest layout.
    area->m_rcFixedText = rects[0];
    area->m_rcValue = rects[1];
    const QList<Part> parts = {
        {rects[0], p.fixedTextStr, p.fixedTextColor, true, p.fixedText},
        {rects[1], CLedTimeCardWriter::ValueText(p), p.valueColor, false, true},
    };
    DrawParts(image, parts, CLedTimeCardWriter::Glyphs(p, m), p.fixedText);
}
