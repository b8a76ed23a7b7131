/*
 * Drawing runs in one pass: the area's card parameters are copied, given this window's size,
 * border and the current time, and laid out into four rectangles that DrawParts fills. The
 * rectangles and the part list share one order: fixed text, date, weekday, time. The pass also
 * writes the rectangles back into the area object, so painting changes the model.
 */
#include "designer/LedDateScreen.h"

#include "carddata/LedDateCardWriter.h"
#include "carddata/LedFontMetric.h"
#include "model/LedDateObj.h"

CLedDateScreen::CLedDateScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background)
    : CLedPartScreen(host, rect, background)
{}

void CLedDateScreen::DrawContentInto(QImage& image, const QRect&)
{
    auto* date = dynamic_cast<CLedDateObj*>(m_pAreaObj);
    if (!date)
        return;
    CLedDateCardWriter::Params p = date->GetCardParams(16);
    p.width = m_rect.Width();
    p.height = m_rect.Height();
    p.border = BorderThickness();
    // Set before the layout, the texts and the glyphs are made, since all of them take p and must
    // agree on one moment.
    p.sample = NowOle();
    const CLedFontMetric fixedText(date->m_lfFixedText.lf), dateFont(date->m_lfDate.lf),
        week(date->m_lfWeek.lf), time(date->m_lfTime.lf);
    const CLedDateCardWriter::Metrics m{&fixedText, &dateFont, &week, &time};
    const QList<tagPartRect> rects = CLedDateCardWriter::Layout(p, m);
    // Where the parts stand, as the compile places them.
    date->m_rcFixedText = rects[0];
    date->m_rcDate = rects[1];
    date->m_rcWeek = rects[2];
    date->m_rcTime = rects[3];
    const COleDateTime t = CLedDateCardWriter::ShownTime(p);
    const QList<Part> parts = {
        {rects[0], p.fixedTextStr, p.fixedTextColor, true, p.fixedText},
        {rects[1], CLedDateCardWriter::DateText(p.dateFormat, t), p.dateColor, false, p.showDate},
        {rects[2], CLedDateCardWriter::WeekText(p.weekFormat, t), p.weekColor, false, p.showWeek},
        {rects[3], CLedDateCardWriter::TimeText(p.timeFormat, t), p.timeColor, false, p.showTime},
    };
    DrawParts(image, parts, CLedDateCardWriter::Glyphs(p, m), p.fixedText);
}
