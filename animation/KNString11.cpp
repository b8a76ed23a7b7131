/*
 * Steps the turn by CKNString9's rule, applied to this string's own m_bBack.
 */
#include "KNString11.h"
#include "KNString9.h"

int CKNString11::Advance(int)
{
    return CKNString9::AdvanceFrontBack(*this, m_bBack);
}
