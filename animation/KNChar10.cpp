/*
 * Shears by the progress before the step: at 90 of 360, an odd delta gives 0.75, an even one 0.25.
 */
#include "KNChar10.h"

int CKNChar10::Advance(int delta)
{
    const double s = Progress();
    const double k = (delta % 2 != 0) ? 1 - s : s;
    QTransform m;
    m.shear(k, k);
    m_path.ApplyMatrix(m);
    return CKNBase::Advance(delta);
}
