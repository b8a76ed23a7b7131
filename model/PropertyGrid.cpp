/*
 * Owns the top-level categories through shared pointers and passes every item change to one
 * observer. Items point back at their grid, so categories are detached before the grid lets go of
 * them. The selection is a weak reference and keeps no item alive.
 */
#include "model/PropertyGrid.h"

CPropertyGrid::~CPropertyGrid()
{
    // An item held elsewhere can outlive the grid; without this it would notify a destroyed
    // object.
    for (auto& category : m_categories)
        category->SetGrid(nullptr);
}

CPropertyGridItem* CPropertyGrid::AddCategory(const QString& caption, int id)
{
    auto category = std::make_shared<CPropertyGridItem>(CPropertyGridItem::kindCategory, id, caption);
    category->SetGrid(this);
    m_categories.push_back(std::move(category));
    NotifyChanged(nullptr);
    return m_categories.back().get();
}

void CPropertyGrid::ResetContent()
{
    for (auto& category : m_categories)
        category->SetGrid(nullptr);
    m_categories.clear();
    m_selected.reset();
    NotifyChanged(nullptr);
}

CPropertyGridItem* CPropertyGrid::GetCategory(int index) const
{
    if (index < 0 || index >= int(m_categories.size()))
        return nullptr;
    return m_categories[size_t(index)].get();
}

CPropertyGridItem* CPropertyGrid::FindItem(int id) const
{
    for (const auto& category : m_categories) {
        if (category->GetID() == id)
            return category.get();
        if (CPropertyGridItem* found = category->FindItem(id))
            return found;
    }
    return nullptr;
}

CPropertyGridItem* CPropertyGrid::GetSelectedItem() const
{
    std::shared_ptr<CPropertyGridItem> item = m_selected.lock();
    // A removed item may still be alive in other hands; its cleared grid pointer keeps it from
    // being returned as selected.
    return item && item->GetGrid() == this ? item.get() : nullptr;
}

void CPropertyGrid::SetSelectedItem(CPropertyGridItem* item)
{
    m_selected = item ? item->GetWeak() : std::weak_ptr<CPropertyGridItem>();
}

void CPropertyGrid::NotifyChanged(CPropertyGridItem* item)
{
    if (m_observer)
        m_observer(item);
}
