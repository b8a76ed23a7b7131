/*
 * Rotates the outline by m_nCur degrees first and then moves it, although translate is called
 * first.
 */
#include "KNString2.h"

int CKNString2::Advance(int delta)
{
    QTransform m;
    m.translate(CanvasWidth() / 2, CanvasHeight() / 2);
    m.rotate(m_nCur);
    m_path.ApplyMatrix(m);
    return CKNBase::Advance(delta);
}
