/*
 * Plugs the property grid into Qt's delegate calls; the values go to the item behind the row, and
 * the model passed in is not written.
 */
#pragma once

#include <QStyledItemDelegate>

class CPropertyGridWidget;

// Editors of the property grid's value column, by item kind.
class CPropertyGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CPropertyGridDelegate(CPropertyGridWidget* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Also the delegate's QObject parent, which deletes it. The const overrides commit values
    // through it.
    CPropertyGridWidget* m_grid;
};
