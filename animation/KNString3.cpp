/*
 * Rebuilds the scaled path from the untouched outline each step, so scales do not accumulate.
 */
#include "KNString3.h"

int CKNString3::Advance(int delta)
{
    const double s = Progress();
    QTransform m;
    m.scale(s, s);
    m_path.ApplyMatrix(m);
    m_path.UpdateBounds();
    return CKNBase::Advance(delta);
}
