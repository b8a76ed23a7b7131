/*
 * Turns alignment flags into the text box's top-left corner. Centring wins over right or bottom,
 * and an oversized box goes negative: 120 wide centred in 100 starts at -10.
 */
#include "KNFrameImpl.h"

QPointF GetAlignOffset(int align, const QRectF& canvas, const QRectF& box)
{
    QPointF p(0, 0);
    if (align & kKNAlignHCenter)
        p.setX((canvas.width() - box.width()) / 2);
    else if (align & kKNAlignRight)
        p.setX(canvas.width() - box.width());
    if (align & kKNAlignVCenter)
        p.setY((canvas.height() - box.height()) / 2);
    else if (align & kKNAlignBottom)
        p.setY(canvas.height() - box.height());
    return p;
}
