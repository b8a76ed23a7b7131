#pragma once

#include "model/PropertyGridItem.h"

#include <functional>
#include <memory>
#include <vector>

// The widget-free property grid: top-level categories holding items. A content
// object fills it (FillPropertyGrid) and handles its notifications; the property
// grid widget shows it and is told of changes through the observer.
class CPropertyGrid
{
public:
    CPropertyGrid() = default;
    ~CPropertyGrid();
    CPropertyGrid(const CPropertyGrid&) = delete;
    CPropertyGrid& operator=(const CPropertyGrid&) = delete;

    CPropertyGridItem* AddCategory(const QString& caption, int id = 0);
    // Removes every item.
    void ResetContent();
    int GetCategoryCount() const { return int(m_categories.size()); }
    CPropertyGridItem* GetCategory(int index) const;
    // First item with the id, searched depth first through every category.
    CPropertyGridItem* FindItem(int id) const;

    CPropertyGridItem* GetSelectedItem() const;
    void SetSelectedItem(CPropertyGridItem* item);

    // Called with the item whose value, caption or state changed (null: the whole
    // content changed). The widget refreshes what it shows.
    void SetObserver(std::function<void(CPropertyGridItem*)> observer) { m_observer = std::move(observer); }
    void NotifyChanged(CPropertyGridItem* item);

private:
    std::vector<std::shared_ptr<CPropertyGridItem>> m_categories;
    std::weak_ptr<CPropertyGridItem> m_selected;
    std::function<void(CPropertyGridItem*)> m_observer;
};
