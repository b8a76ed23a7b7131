#pragma once

#include "KNFont.h"
#include <QPainterPath>
#include <QTransform>
#include <optional>

// The outline of one text, laid out with its box's top-left corner at (0, 0), with the matrix an
// effect may set. The outline itself is made once; the path is rebuilt from it whenever it was reset.
class CKNTextPath
{
public:
    CKNTextPath(const QString& text, const CKNFont& font);

    // The current path, built from the outline when absent.
    const QPainterPath& GetPath();
    // Drops the path and the matrix; the next GetPath starts again from the outline.
    void Reset();
    // Resets, stores m as the matrix, rebuilds the path and transforms it by m.
    void ApplyMatrix(const QTransform& m);
    // Recomputes the bounds of the current path as seen through the matrix.
    void UpdateBounds();

    bool HasMatrix() const { return m_matrix.has_value(); }
    const QTransform& Matrix() const { return *m_matrix; }
    void SetMatrix(const QTransform& m) { m_matrix = m; }
    void ClearMatrix() { m_matrix.reset(); }

    const QRectF& Bounds() const { return m_rcBounds; }
    const QString& Text() const { return m_text; }
    const CKNFont& Font() const { return m_font; }
    // The untransformed outline.
    const QPainterPath& Outline();

private:
    void BuildPath();

    std::optional<QPainterPath> m_path;
    QString m_text;
    CKNFont m_font;
    QRectF m_rcBounds;
    std::optional<QTransform> m_matrix;
    std::optional<QPainterPath> m_outline;
};
