#pragma once

#include <QStyledItemDelegate>

class CPropertyGridWidget;

// Editors of the property grid's value column, by item kind. An editor writes its item only
// when the user changed it: opening and closing an editor never writes the shown value back.
class CPropertyGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CPropertyGridDelegate(CPropertyGridWidget* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CPropertyGridWidget* m_grid;
};
