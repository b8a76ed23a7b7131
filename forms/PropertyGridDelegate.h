#pragma once

#include <QStyledItemDelegate>

class CPropertyGridItem;

// What the value editors ask of the grid they edit in (the grid widget implements it).
class IPropertyGridEditing
{
public:
    virtual ~IPropertyGridEditing() = default;
    // Applies a value as the editor would: true when accepted.
    virtual bool CommitValue(CPropertyGridItem* item, const QString& text) = 0;
    // Presses an in-place button of an item.
    virtual void PressInplaceButton(CPropertyGridItem* item, int buttonId) = 0;
    // Tells that an editor wrote the item's value itself.
    virtual void ValueWritten(CPropertyGridItem* item) = 0;
};

// Editors of the property grid's value column, by item kind. An editor writes its item only
// when the user changed it: opening and closing an editor never writes the shown value back.
class CPropertyGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CPropertyGridDelegate(QObject* parent, IPropertyGridEditing* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    IPropertyGridEditing* m_grid;
};
