/*
 * Loads a picture file into a property item, keeping the decoded image beside its path.
 */
#include "forms/CustomItemPicture.h"

#include "platform/StringTable.h"

#include <QImageReader>

CCustomItemPicture::CCustomItemPicture(int captionId, const QString& path)
    : CPropertyGridItem(kindPicture, captionId, LoadStr(captionId))
{
    SetReadOnly(true); // chosen by the window, never typed
    if (!path.isEmpty())
        SetPictureFile(path);
}

void CCustomItemPicture::SetPictureFile(const QString& path)
{
    m_picture = QImage();
    if (!path.isEmpty()) {
        QImageReader reader(path);
        // Applies the orientation stored in the file, such as a photo's EXIF rotation.
        reader.setAutoTransform(true);
        m_picture = reader.read();
    }
    // The path is stored even when reading failed and left a null image.
    SetStringValue(path);
}
