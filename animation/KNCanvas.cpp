/*
 * Holds the pixels of one frame. Detach clears m_pImage, so the destructor then deletes nothing.
 */
#include "KNCanvas.h"

#include <QImage>
#include <QPainter>

CKNCanvas::CKNCanvas(int width, int height, QRgb clrBack)
    : m_nWidth(width), m_nHeight(height), m_clrBack(clrBack),
      m_pImage(new QImage(width, height, QImage::Format_RGB32))
{
    // A size QImage cannot allocate gives a null image; it becomes a null pointer so that Image()
    // has one failure value.
    if (m_pImage->isNull()) {
        delete m_pImage;
        m_pImage = nullptr;
        return;
    }
    // A new QImage holds whatever the allocator left there.
    m_pImage->fill(qRgb(0, 0, 0));
}

CKNCanvas::~CKNCanvas()
{
    delete m_pImage;
}

void CKNCanvas::FillBackground(QPainter& g) const
{
    g.fillRect(QRectF(0, 0, m_nWidth, m_nHeight), QColor::fromRgba(m_clrBack));
}

QImage* CKNCanvas::Detach()
{
    QImage* image = m_pImage;
    m_pImage = nullptr;
    return image;
}
