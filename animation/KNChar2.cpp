/*
 * Hands the path a rotation by the angle held before each step, so the starting angle is used
 * first.
 */
#include "KNChar2.h"

#include <QPainter>

QTransform CKNChar2::RotationAboutCentre() const
{
    const double cx = m_rcHome.width() / 2;
    const double cy = m_rcHome.height() / 2;
    QTransform m;
    // Qt applies the last call first: the centre moves to the origin, the turn happens there, then
    // it moves back.
    m.translate(cx, cy);
    m.rotate(m_nCur);
    m.translate(-cx, -cy);
    return m;
}

int CKNChar2::Advance(int delta)
{
    m_path.ApplyMatrix(RotationAboutCentre());
    return CKNBase::Advance(delta);
}

void CKNChar2::SetupTransform(QPainter& g, const QPointF&)
{
    g.resetTransform();
    g.translate(m_rcBox.x() + m_ptOrigin.x(), m_rcBox.y() + m_ptOrigin.y());
}
