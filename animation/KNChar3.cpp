/*
 * Scales the path by the value held before the step, then moves on.
 */
#include "KNChar3.h"

int CKNChar3::Advance(int delta)
{
    const double k = GetScale();
    QTransform m;
    m.scale(k, k);
    m_path.ApplyMatrix(m);
    m_path.UpdateBounds();
    return CKNBase::Advance(delta);
}
