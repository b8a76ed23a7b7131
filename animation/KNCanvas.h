#pragma once

#include <QRgb>

class QImage;
class QPainter;

// One frame's drawing surface: a 32-bit RGB image of the canvas size, starting black like a fresh
// bitmap, owned until detached.
class CKNCanvas
{
public:
    CKNCanvas(int width, int height, QRgb clrBack);
    ~CKNCanvas();
    CKNCanvas(const CKNCanvas&) = delete;
    CKNCanvas& operator=(const CKNCanvas&) = delete;

    // NULL when the image could not be made.
    QImage* Image() const { return m_pImage; }
    // Fills the canvas with the background colour (blended over black when not opaque).
    void FillBackground(QPainter& g) const;
    // Gives the image away; the canvas no longer owns it.
    QImage* Detach();

private:
    int m_nWidth;
    int m_nHeight;
    QRgb m_clrBack;
    QImage* m_pImage;
};
