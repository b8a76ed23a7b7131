#pragma once

#include "KNBaseString.h"

// A whole text drawn as a picture that effects stretch and mirror. The picture is the text's outline
// filled inside the text box (what lies outside the box is cut off), drawn through a transform that
// maps the box onto the target rectangle; no bitmap of the text is kept, so its size costs nothing.
class CKNImageString : public CKNBaseString
{
public:
    CKNImageString(const CKNFont& font, const QString& text);

    void DrawAt(QPainter& g, const QPointF& origin) override;
    void SetupTransform(QPainter& g, const QPointF& origin) override;
    bool CreateBrush(QBrush&) override { return false; }
    // How the picture is flipped when drawn; none here.
    virtual Qt::Orientations CreateImage() const { return {}; }

protected:
    // The picture's size in whole pixels; either is 0 when there is no picture.
    int ImageWidth() const { return m_nImageWidth; }
    int ImageHeight() const { return m_nImageHeight; }
    // Draws the picture stretched into target (in the painter's current coordinates).
    void DrawImage(QPainter& g, const QRectF& target);

private:
    int m_nImageWidth;
    int m_nImageHeight;
};
