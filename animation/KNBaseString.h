#pragma once

#include "KNBase.h"
#include "KNTextPath.h"
#include <QBrush>
#include <QPointF>

// A whole text drawn as one filled outline.
class CKNBaseString : public CKNBase
{
public:
    CKNBaseString(const CKNFont& font, const QString& text);

    void Draw(QPainter& g) override { DrawAt(g, m_ptOrigin); }
    void DrawAt(QPainter& g, const QPointF& origin) override;
    // World transform for drawing: the path's matrix (when set) with the translation by origin first.
    virtual void SetupTransform(QPainter& g, const QPointF& origin);
    // The fill; false when the string fills nothing.
    virtual bool CreateBrush(QBrush& brush);
    virtual void SetBounds(const QRectF& rect) { m_rcBounds = rect; }
    virtual void SetOrigin(const QPointF& point) { m_ptOrigin = point; }

    // m_nCur / m_nMax as a fraction (0 when the range is empty).
    double Progress() const { return m_nMax == 0 ? 0.0 : double(m_nCur) / double(m_nMax); }
    double CanvasWidth() const { return m_rcBounds.width(); }
    double CanvasHeight() const { return m_rcBounds.height(); }

    CKNTextPath m_path;
    QPointF m_ptOrigin;
    QRectF m_rcBounds;
    bool m_bDrawTrack = false;
};
