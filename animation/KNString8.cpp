/*
 * Squeezes the picture towards its vertical centre line: at 25 of 100, a width of 40 becomes 10,
 * drawn 15 in.
 */
#include "KNString8.h"

void CKNString8::Draw(QPainter& g)
{
    if (ImageWidth() <= 0 || m_nMax == 0)
        return;
    const double iw = ImageWidth();
    const double dw = iw * m_nCur / m_nMax;
    DrawImage(g, QRectF(m_ptOrigin.x() + (iw - dw) / 2, m_ptOrigin.y(), dw, ImageHeight()));
}
