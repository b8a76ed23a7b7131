/*
 * Fills the text with a left-to-right gradient whose clear end moves right with the progress.
 */
#include "KNString7.h"

#include <QLinearGradient>
#include <QPainter>

void CKNString7::SetupTransform(QPainter& g, const QPointF&)
{
    g.resetTransform();
    g.translate(m_ptOrigin);
}

bool CKNString7::CreateBrush(QBrush& brush)
{
    QColor opaque = QColor::fromRgba(m_path.Font().TextColor());
    opaque.setAlpha(255);
    // Keeping the same red, green and blue makes the fade change the alpha alone.
    QColor clear = opaque;
    clear.setAlpha(0);
    const double s = Progress();
    QLinearGradient grad(m_rcHome.left(), m_rcHome.top(), m_rcHome.right(), m_rcHome.top());
    // At 0 the opaque and the clear stop would fall on the same position, so the wholly clear text
    // is a case of its own.
    if (s <= 0) {
        grad.setColorAt(0, clear);
        grad.setColorAt(1, clear);
    } else {
        grad.setColorAt(0, opaque);
        grad.setColorAt(qMin(s, 1.0), clear);
        if (s < 1)
            grad.setColorAt(1, clear);
    }
    brush = QBrush(grad);
    return true;
}
