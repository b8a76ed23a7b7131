#pragma once

#include "model/PropertyGridItem.h"

#include <QImage>

// An item that shows a picture file as a thumbnail; its value is the file's path.
class CCustomItemPicture : public CPropertyGridItem
{
public:
    explicit CCustomItemPicture(int captionId, const QString& path = QString());

    // Loads the file (a picture that cannot be read shows none) and redraws the item.
    void SetPictureFile(const QString& path);
    const QImage& Picture() const { return m_picture; }

private:
    QImage m_picture;
};
