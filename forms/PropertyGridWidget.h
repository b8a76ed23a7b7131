#pragma once

#include "forms/PropertyGridDelegate.h"

#include <QTreeWidget>
#include <utility>
#include <vector>

class CPropertyGrid;
class CPropertyGridItem;

// The property grid on screen: a two-column tree (name, value) over a widget-free
// CPropertyGrid. Categories are bold top rows; hidden items are left out; read-only
// items show their value greyed and open no editor. Each kind gets its own editor
// (text, multi-line text, number or ranged spin, slider, choice, check, colour, font,
// date-time), pictures show as thumbnails, button items are push buttons over their row,
// colour choices show their swatch, and items may carry in-place buttons. Edits write
// the bound member through the item, only when the user changed the editor, and are reported
// by signal.
class CPropertyGridWidget : public QTreeWidget, public IPropertyGridEditing
{
    Q_OBJECT
public:
    explicit CPropertyGridWidget(QWidget* parent = nullptr);
    ~CPropertyGridWidget() override;

    CPropertyGrid* Grid() const { return m_grid; }
    // Shows the grid's content. When the rows are the same items as before, they are refreshed
    // in place and an open editor stays open; otherwise the rows are made again. Asked for in the
    // middle of a value's commit (a handler of the change rebuilding the grid), new rows wait
    // until the commit is over, so that the editor closes as an editor of this view.
    void Rebuild();
    // The row of an item, or null.
    QTreeWidgetItem* RowOf(const CPropertyGridItem* item) const;
    static CPropertyGridItem* ItemOf(const QTreeWidgetItem* row);
    // Applies a value as the editor would (tests and the delegate): true when accepted.
    bool CommitValue(CPropertyGridItem* item, const QString& text) override;
    // Presses an in-place button of an item.
    void PressInplaceButton(CPropertyGridItem* item, int buttonId) override;
    // An editor wrote the item's value itself: reported by propertyValueChanged.
    void ValueWritten(CPropertyGridItem* item) override { emit propertyValueChanged(item); }
    // Groups rows by category (default) or lists them by name.
    void SetCategorized(bool categorized);
    bool IsCategorized() const { return m_categorized; }

signals:
    void propertySelectionChanged(CPropertyGridItem* item);
    void propertyValueChanged(CPropertyGridItem* item);
    void propertyInplaceButton(CPropertyGridItem* item, int buttonId);

private:
    void AddRows(QTreeWidgetItem* parent, CPropertyGridItem* item);
    // The items the rows show, parents before children, each with its parent (null at the top).
    using RowPlan = std::vector<std::pair<CPropertyGridItem*, CPropertyGridItem*>>;
    std::vector<CPropertyGridItem*> TopItems() const;
    static std::vector<CPropertyGridItem*> SortedChildren(CPropertyGridItem* item, bool categorized);
    void PlanRows(RowPlan& rows, CPropertyGridItem* parent, CPropertyGridItem* item) const;
    // The rows show the plan's items in its order, with the widgets those items take.
    bool RowsShowPlan(const RowPlan& plan) const;
    void RefreshRow(QTreeWidgetItem* row);
    void OnItemChanged(CPropertyGridItem* item);
    void AttachButtons(QTreeWidgetItem* row, CPropertyGridItem* item);
    void AttachPushButton(QTreeWidgetItem* row, CPropertyGridItem* item);

    CPropertyGrid* m_grid;
    bool m_categorized = true;
    bool m_rebuildPending = false;
    bool m_building = false;
    // The grid's items were added, removed, moved or replaced since the rows were made.
    bool m_structureChanged = true;
    // Commits under way (CommitValue runs the handlers of the change).
    int m_nCommitting = 0;
};
