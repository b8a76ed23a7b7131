#pragma once

#include <QComboBox>
#include <QList>
#include <QPixmap>

// A combo box whose items carry pictures from an image list (the border pattern lists of the
// pages: 64 x 16 pixel previews).
class CXTComboBoxColor : public QComboBox
{
    Q_OBJECT
public:
    explicit CXTComboBoxColor(QWidget* parent = nullptr);

    // The pictures the items refer to by index; their size becomes the icon size.
    void SetImageList(const QList<QPixmap>& images);
    const QList<QPixmap>& ImageList() const { return m_images; }
    // Inserts an item at `index` (-1 or past the end: at the end) with the picture `image` of the
    // image list (none when out of range) and the item data. Returns the item's index.
    int InsertItem(int index, const QString& text, int image, const QVariant& data = QVariant());

private:
    QList<QPixmap> m_images;
};
