/*
 * Draws the text's outline as a picture the size of its box, stretched into a target rectangle.
 * DrawAt goes through SetupTransform and draws at natural size, while other callers can pass
 * DrawImage a rectangle of their own. Either way CreateImage decides the mirroring.
 */
#include "KNImageString.h"

#include <QPainter>

// The cap at 1e9 keeps the conversion to int in range; a box 40.7 wide gives 40.
CKNImageString::CKNImageString(const CKNFont& font, const QString& text)
    : CKNBaseString(font, text), m_nImageWidth(int(qMin(m_rcHome.width(), 1e9))),
      m_nImageHeight(int(qMin(m_rcHome.height(), 1e9)))
{
    if (m_nImageWidth <= 0 || m_nImageHeight <= 0)
        m_nImageWidth = m_nImageHeight = 0;
}

void CKNImageString::DrawAt(QPainter& g, const QPointF& origin)
{
    SetupTransform(g, origin);
    DrawImage(g, QRectF(0, 0, m_nImageWidth, m_nImageHeight));
}

void CKNImageString::SetupTransform(QPainter& g, const QPointF& origin)
{
    g.resetTransform();
    g.translate(origin);
}

void CKNImageString::DrawImage(QPainter& g, const QRectF& target)
{
    // Written as !(x > 0) so that a NaN size is refused as well.
    if (m_nImageWidth <= 0 || m_nImageHeight <= 0 || !(target.width() > 0) || !(target.height() > 0))
        return;
    const QPainterPath& outline = m_path.Outline();
    if (outline.isEmpty())
        return;
    const double iw = m_nImageWidth;
    const double ih = m_nImageHeight;
    g.save();
    g.translate(target.topLeft());
    g.scale(target.width() / iw, target.height() / ih);
    const Qt::Orientations flip = CreateImage();
    // Scaling by -1 alone would put the picture at -iw to 0; the shift brings it back to 0 to iw.
    if (flip & Qt::Horizontal) {
        g.translate(iw, 0);
        g.scale(-1, 1);
    }
    if (flip & Qt::Vertical) {
        g.translate(0, ih);
        g.scale(1, -1);
    }
    g.setClipRect(QRectF(0, 0, iw, ih));
    g.fillPath(outline, QColor::fromRgba(m_path.Font().TextColor()));
    g.restore();
}
