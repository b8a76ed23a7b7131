/*
 * Sets each character's height and visibility from the current value, then lets the container
 * step.
 */
#include "KNString17.h"

int CKNString17::Advance(int delta)
{
    const int n = GetCurrentIndex();
    const double f = GetCharProgress();
    const double h = CanvasHeight();
    const double e = (h - m_rcHome.height()) / 2;
    for (int i = 0; i < int(m_aChars.size()); ++i) {
        CKNBaseChar& ch = *m_aChars[size_t(i)];
        ch.m_bVisible = i <= n;
        // At f 0 the origin is at the full canvas height, and it gets smaller as f grows.
        if (i == n)
            ch.m_ptOrigin.setY(h - e * f);
        else if (i < n)
            ch.m_ptOrigin.setY(e);
    }
    return Container::Advance(delta);
}
