/*
 * Centres the text after CKNString3 has refreshed the bounds: bounds 40 wide on a canvas 100 wide
 * give x 30.
 */
#include "KNString4.h"

#include <QPainter>

int CKNString4::Advance(int delta)
{
    const int cur = CKNString3::Advance(delta);
    const QRectF b = m_path.Bounds();
    m_ptOrigin = QPointF((CanvasWidth() - b.width()) / 2, (CanvasHeight() - b.height()) / 2);
    return cur;
}

void CKNString4::SetupTransform(QPainter& g, const QPointF&)
{
    g.resetTransform();
    g.translate(m_ptOrigin);
}
