#include "KNChar9.h"

int CKNChar9::Advance(int delta)
{
    const double k = 1 - Progress();
    QTransform m;
    m.shear(k, k);
    m = RotationAboutCentre() * m; // the rotation acts on a point before the shear
    m_path.ApplyMatrix(m);
    return CKNBase::Advance(delta);
}
