/*
 * Squeezes the picture towards its middle line: at 25 of 100, a height of 40 becomes 10, drawn 15
 * down.
 */
#include "KNString10.h"

void CKNString10::Draw(QPainter& g)
{
    if (ImageHeight() <= 0 || m_nMax == 0)
        return;
    const double ih = ImageHeight();
    const double dh = ih * m_nCur / m_nMax;
    DrawImage(g, QRectF(m_ptOrigin.x(), m_ptOrigin.y() + (ih - dh) / 2, ImageWidth(), dh));
}
