/*
 * Draws a text as one outline filled with one brush. DrawAt fixes the order of the steps, while
 * derived classes can override the transform or the brush.
 */
#include "KNBaseString.h"

#include <QPainter>

CKNBaseString::CKNBaseString(const CKNFont& font, const QString& text) : m_path(text, font)
{
    m_rcHome = MeasureText(text, font);
    m_rcBox = m_rcHome;
}

void CKNBaseString::DrawAt(QPainter& g, const QPointF& origin)
{
    SetupTransform(g, origin);
    QBrush brush;
    if (!CreateBrush(brush))
        return;
    QPainterPath path = m_path.GetPath();
    if (path.isEmpty())
        return;
    // Winding fill keeps overlapping strokes of a glyph solid; the default odd-even rule would
    // leave holes where they cross.
    path.setFillRule(Qt::WindingFill);
    g.fillPath(path, brush);
}

void CKNBaseString::SetupTransform(QPainter& g, const QPointF& origin)
{
    g.resetTransform();
    if (m_path.HasMatrix())
        g.setTransform(m_path.Matrix());
    g.translate(origin);
}

bool CKNBaseString::CreateBrush(QBrush& brush)
{
    brush = QBrush(QColor::fromRgba(m_path.Font().TextColor()));
    return true;
}
