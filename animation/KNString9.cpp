/*
 * Runs the value down past the minimum, up past the maximum and down again, turning to the back at
 * the first low pass.
 */
#include "KNString9.h"

int CKNString9::Advance(int)
{
    return AdvanceFrontBack(*this, m_bBack);
}

int CKNString9::AdvanceFrontBack(CKNBase& s, uint8_t& bBack)
{
    const int b = s.m_nCur + s.m_nStep;
    s.m_nCur = b;
    if (b < s.m_nMin) {
        s.m_nStep = -s.m_nStep;
        s.m_nCur = s.m_nMin + 10;
        // Takes bBack before it is set below, so the first pass leaves the string unfinished and
        // the second ends it.
        s.m_bDone = bBack;
        bBack = 1;
    } else if (b > s.m_nMax && bBack) {
        s.m_nCur = s.m_nMax;
        s.m_nStep = -s.m_nStep;
    }
    return s.m_nCur;
}
