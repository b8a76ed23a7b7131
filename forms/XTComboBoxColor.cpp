/*
 * An item gets its icon from the image list when it is inserted, so the list has to be set before
 * the items that use it.
 */
#include "forms/XTComboBoxColor.h"

CXTComboBoxColor::CXTComboBoxColor(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(64, 16));
}

void CXTComboBoxColor::SetImageList(const QList<QPixmap>& images)
{
    m_images = images;
    // An empty list leaves the icon size as it was.
    if (!images.isEmpty())
        setIconSize(images.first().size());
}

int CXTComboBoxColor::InsertItem(int index, const QString& text, int image, const QVariant& data)
{
    if (index < 0 || index > count())
        index = count();
    const QIcon icon = image >= 0 && image < m_images.size() ? QIcon(m_images.at(image)) : QIcon();
    insertItem(index, icon, text, data);
    return index;
}
