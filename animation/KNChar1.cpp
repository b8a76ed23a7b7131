/*
 * Shows a character by its share of the range: with length 10 and maximum 300, index 5 appears at
 * 150.
 */
#include "KNChar1.h"

int CKNChar1::Advance(int)
{
    m_nCur += m_nStep;
    const bool v = m_nMax != 0 && int64_t(m_nLength) * m_nCur / m_nMax >= m_nIndex;
    m_bVisible = v;
    m_bDone = v;
    return m_nCur;
}
