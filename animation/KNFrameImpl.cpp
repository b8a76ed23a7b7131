#include "KNFrameImpl.h"

QPointF GetAlignOffset(int align, const QRectF& canvas, const QRectF& box)
{
    QPointF p(0, 0);
    if (align & KN_ALIGN_HCENTER)
        p.setX((canvas.width() - box.width()) / 2);
    else if (align & KN_ALIGN_RIGHT)
        p.setX(canvas.width() - box.width());
    if (align & KN_ALIGN_VCENTER)
        p.setY((canvas.height() - box.height()) / 2);
    else if (align & KN_ALIGN_BOTTOM)
        p.setY(canvas.height() - box.height());
    return p;
}
