/*
 * Steps a value within its range: from 0 to 360 by 10, the 37th Advance overshoots and sets
 * m_bDone.
 */
#include "KNBase.h"

void CKNBase::Init(int min, int max, int cur, int step)
{
    m_nMin = min;
    m_nMax = max;
    m_nCur = cur;
    m_nStep = step;
}

int CKNBase::Advance(int delta)
{
    m_nCur += delta;
    if (m_nCur > m_nMax) {
        m_nCur = m_nMax;
        m_bDone = 1;
    } else if (m_nCur < m_nMin) {
        m_nCur = m_nMin;
        m_bDone = 1;
    }
    return m_nCur;
}
