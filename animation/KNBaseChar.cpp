/*
 * Places a glyph at its box in such a way that the path's matrix moves the box position too.
 */
#include "KNBaseChar.h"

#include <QPainter>

void CKNBaseChar::SetupTransform(QPainter& g, const QPointF&)
{
    g.resetTransform();
    const QRectF r = m_rcBox.translated(m_ptOrigin);
    if (m_path.HasMatrix())
        g.setTransform(m_path.Matrix());
    g.translate(r.x(), r.y());
}
