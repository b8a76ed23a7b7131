#include "KNTextPath.h"

#include <QFontMetricsF>

CKNTextPath::CKNTextPath(const QString& text, const CKNFont& font) : m_text(text), m_font(font)
{}

const QPainterPath& CKNTextPath::Outline()
{
    if (!m_outline) {
        QPainterPath p;
        if (!m_text.isEmpty() && m_font.IsUsable()) {
            // Glyph outlines are drawn with the nonzero rule, so overlapping strokes of a glyph stay
            // filled; the baseline sits at the ascent below the box's top.
            p.addText(0, QFontMetricsF(m_font.Font()).ascent(), m_font.Font(), m_text);
        }
        p.setFillRule(Qt::WindingFill);
        m_outline = p;
    }
    return *m_outline;
}

void CKNTextPath::BuildPath()
{
    m_path = Outline();
    m_rcBounds = m_matrix ? m_matrix->map(*m_path).boundingRect() : m_path->boundingRect();
}

const QPainterPath& CKNTextPath::GetPath()
{
    if (!m_path)
        BuildPath();
    return *m_path;
}

void CKNTextPath::Reset()
{
    m_path.reset();
    m_matrix.reset();
}

void CKNTextPath::ApplyMatrix(const QTransform& m)
{
    Reset();
    m_matrix = m;
    BuildPath();
    m_path = m.map(*m_path);
}

void CKNTextPath::UpdateBounds()
{
    const QPainterPath& p = GetPath();
    m_rcBounds = m_matrix ? m_matrix->map(p).boundingRect() : p.boundingRect();
}
