/*
 * Shows a CPropertyGrid as a tree of two columns, captions and values, and keeps the rows in step
 * with it. A row carries the raw pointer of its item, and ItemOf and RowOf translate between the
 * two. Changes in the model reach OnItemChanged, which refreshes one row or queues a Rebuild;
 * Rebuild refreshes the rows in place if they still fit the model and otherwise makes them anew.
 * Edited values come from the delegate through CommitValue, whose counter m_nCommitting holds back
 * new rows while handlers run. While m_building is set, selection changes and model notices are
 * ignored.
 */
#include "forms/PropertyGridWidget.h"

#include "forms/CustomItemPicture.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/ColorRef.h"

#include "platform/ColorIndex.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

CPropertyGridWidget::CPropertyGridWidget(QWidget* parent) : QTreeWidget(parent), m_grid(new CPropertyGrid)
{
    setObjectName(QStringLiteral("propertyGrid"));
    setColumnCount(2);
    setHeaderHidden(true);
    setAlternatingRowColors(true);
    setRootIsDecorated(true);
    // Rows differ in height, as the delegate's sizeHint uses the height an item asks for.
    setUniformRowHeights(false);
    // The widget is passed twice, as the delegate's owner and as the grid that receives its
    // commits.
    setItemDelegate(new CPropertyGridDelegate(this, this));
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->setStretchLastSection(true);

    // Changes reported by the model (an object's handler changing other items, or the
    // whole content) are applied after the current event, never in the middle of an edit.
    m_grid->SetObserver([this](CPropertyGridItem* item) { OnItemChanged(item); });

    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row, QTreeWidgetItem*) {
        // Clearing and refilling the tree moves the current row; without this test a rebuild would
        // overwrite the model's selection and report it as the user's.
        if (m_building)
            return;
        CPropertyGridItem* item = ItemOf(row);
        m_grid->SetSelectedItem(item);
        emit propertySelectionChanged(item);
    });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row, int column) {
        // One click on a value opens its editor, while a click on the caption only selects. ItemOf
        // is null for rows that Rebuild has detached from their items.
        if (column == 1 && ItemOf(row) && ItemOf(row)->GetKind() != CPropertyGridItem::kindCategory)
            editItem(row, 1);
    });
}

CPropertyGridWidget::~CPropertyGridWidget()
{
    // Detached first, so that nothing the model does from here on calls into a widget being
    // destroyed.
    m_grid->SetObserver(nullptr);
    // Clearing moves the current row; a widget being destroyed reports no selection change
    // (its owner may be half destroyed already).
    blockSignals(true);
    // The rows go before the model because they hold raw pointers into it.
    clear();
    delete m_grid;
}

CPropertyGridItem* CPropertyGridWidget::ItemOf(const QTreeWidgetItem* row)
{
    return row ? reinterpret_cast<CPropertyGridItem*>(row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* CPropertyGridWidget::RowOf(const CPropertyGridItem* item) const
{
    // A linear walk over the rows that compares addresses and does not read the items. Hidden
    // items have no row and give null.
    for (QTreeWidgetItemIterator it(const_cast<CPropertyGridWidget*>(this)); *it; ++it) {
        if (ItemOf(*it) == item)
            return *it;
    }
    return nullptr;
}

void CPropertyGridWidget::OnItemChanged(CPropertyGridItem* item)
{
    if (m_building)
        return;
    if (!item)
        m_structureChanged = true; // items added, removed, moved or the whole content replaced
    if (item) {
        // A hidden item is given no row, and rows themselves are not hidden. So an item just
        // hidden still has a visible row, and one just shown has none; both cases end in the
        // rebuild below.
        if (QTreeWidgetItem* row = RowOf(item)) {
            // Hiding or showing a row changes the structure: rebuild.
            if (item->IsHidden() == row->isHidden()) {
                RefreshRow(row);
                return;
            }
        }
    }
    // Many changes within one event share a single rebuild.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct Rebuild, as from SetCategorized, may have done the work and cleared the flag
        // before the timer fires.
        if (m_rebuildPending)
            Rebuild();
    });
}

void CPropertyGridWidget::RefreshRow(QTreeWidgetItem* row)
{
    CPropertyGridItem* item = ItemOf(row);
    if (!item)
        return;
    row->setText(0, item->GetCaption());
    row->setToolTip(0, item->GetDescription());
    if (item->GetKind() == CPropertyGridItem::kindCategory) {
        QFont f = row->font(0);
        f.setBold(true);
        row->setFont(0, f);
        // A category has no value, so its caption takes the whole row and the value column is left
        // alone.
        row->setFirstColumnSpanned(true);
        return;
    }
    QString value =
        item->GetKind() == CPropertyGridItem::kindButton ? item->GetButtonText() : item->GetValue();
    // A button without a text of its own is labelled with its value.
    if (item->GetKind() == CPropertyGridItem::kindButton && value.isEmpty())
        value = item->GetValue();
    // Only button items have a widget in column 0, so finding one decides that the text goes there
    // and not into the value column.
    if (auto* button = qobject_cast<QPushButton*>(itemWidget(row, 0))) {
        // A push button over the whole row: its caption and whether it can be pressed now.
        button->setText(value);
        button->setEnabled(!item->IsReadOnly());
        button->setToolTip(item->GetDescription());
        return;
    }
    // Only the displayed text is changed: "a\nb" shows as "a ⏎ b" on one line, while the editor
    // reads the value from the item.
    if (item->IsMultiLine())
        value.replace(QLatin1Char('\n'), QStringLiteral(" ⏎ "));
    row->setText(1, value);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                  (item->IsReadOnly() ? Qt::NoItemFlags : Qt::ItemIsEditable));
    // The default colour comes first, so an item's own value colour set below wins, even on a
    // read-only row.
    row->setForeground(1, item->IsReadOnly() ? palette().brush(QPalette::Disabled, QPalette::Text)
                                             : palette().brush(QPalette::Text));
    if (item->GetCaptionColor() != CPropertyGridItem::kNoColor)
        row->setForeground(0, ColorRefToQColor(item->GetCaptionColor()));
    if (item->GetValueColor() != CPropertyGridItem::kNoColor)
        row->setForeground(1, ColorRefToQColor(item->GetValueColor()));
    if (item->GetValueBackColor() != CPropertyGridItem::kNoColor)
        row->setBackground(1, ColorRefToQColor(item->GetValueBackColor()));
    if (item->GetKind() == CPropertyGridItem::kindPicture) {
        const auto* picture = dynamic_cast<const CCustomItemPicture*>(item);
        // An item that is not a CCustomItemPicture has its value taken as the name of an image
        // file. An image that cannot be loaded is null and gives an empty icon.
        const QImage image = picture ? picture->Picture() : QImage(item->GetValue());
        row->setIcon(1, image.isNull() ? QIcon()
                                       : QIcon(QPixmap::fromImage(
                                             image.scaled(iconSize().expandedTo(QSize(16, 16)),
                                                          Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    }
    if (item->GetKind() == CPropertyGridItem::kindColor) {
        QPixmap swatch(12, 12);
        swatch.fill(ColorRefToQColor(item->GetColorValue()));
        row->setIcon(1, QIcon(swatch));
    } else if (item->GetImageIndex() >= 0) {
        // A colour choice shows the swatch of its colour index.
        QPixmap swatch(20, 14);
        swatch.fill(ColorRefToQColor(ColorIndexToRgb(unsigned(item->GetImageIndex()))));
        row->setIcon(1, QIcon(swatch));
    }
}

void CPropertyGridWidget::AttachPushButton(QTreeWidgetItem* row, CPropertyGridItem* item)
{
    // A button item is a push button over the whole row, made with the row (a collapsed
    // category takes it away, expanding makes it again).
    row->setFirstColumnSpanned(true);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("button%1").arg(item->GetID()));
    button->setCursor(Qt::PointingHandCursor);
    // The button can outlive its item, because rows are replaced only some time after the model
    // changes. Once locked, the pointer keeps the item alive while the handlers run.
    std::weak_ptr<CPropertyGridItem> weak = item->GetWeak();
    connect(button, &QPushButton::clicked, this, [this, weak] {
        auto locked = weak.lock();
        if (!locked || locked->IsReadOnly())
            return;
        // The state flips before the signal, so handlers see the new one. The delegate presses a
        // button item the same way, also with id 0.
        locked->SetPressed(!locked->IsPressed());
        PressInplaceButton(locked.get(), 0);
    });
    setItemWidget(row, 0, button);
}

void CPropertyGridWidget::AttachButtons(QTreeWidgetItem* row, CPropertyGridItem* item)
{
    // No empty box is attached, since RowsShowPlan expects column 1 to have a widget exactly when
    // the item has in-place buttons.
    if (item->GetInplaceButtons().empty())
        return;
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The stretch takes the free width, which pushes the buttons to the right edge and leaves the
    // value text visible beside them.
    layout->addStretch(1);
    for (const auto& b : item->GetInplaceButtons()) {
        auto* button = new QToolButton(box);
        button->setText(b.caption.isEmpty() ? QStringLiteral("...") : b.caption);
        button->setObjectName(QStringLiteral("inplace%1").arg(b.id));
        // Copied for the lambda, because `b` refers to an element of the item's list, which may be
        // gone when the button is clicked.
        const int id = b.id;
        std::weak_ptr<CPropertyGridItem> weak = item->GetWeak();
        connect(button, &QToolButton::clicked, this, [this, weak, id] {
            if (auto locked = weak.lock())
                PressInplaceButton(locked.get(), id);
        });
        layout->addWidget(button);
    }
    box->setAutoFillBackground(false);
    setItemWidget(row, 1, box);
}

void CPropertyGridWidget::AddRows(QTreeWidgetItem* parent, CPropertyGridItem* item)
{
    // Leaves out the item's whole subtree as well. PlanRows has to skip the same items.
    if (item->IsHidden())
        return;
    auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    // The pointer does not keep the item alive, so rows must be remade or detached when items go.
    row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(item)));
    // The button must exist before RefreshRow, which writes the caption and enabled state into it.
    if (item->GetKind() == CPropertyGridItem::kindButton)
        AttachPushButton(row, item);
    RefreshRow(row);
    for (CPropertyGridItem* child : SortedChildren(item, m_categorized))
        AddRows(row, child);
    AttachButtons(row, item);
    // After new rows are made categories are open, and other items take the state kept in the
    // model.
    row->setExpanded(item->GetKind() == CPropertyGridItem::kindCategory || item->IsExpanded());
}

std::vector<CPropertyGridItem*> CPropertyGridWidget::TopItems() const
{
    std::vector<CPropertyGridItem*> top;
    // Categories become the top rows here; in the order by name they get no row and their children
    // move up.
    if (m_categorized) {
        for (int i = 0; i < m_grid->GetCategoryCount(); ++i)
            top.push_back(m_grid->GetCategory(i));
        return top;
    }
    // By name: every value item of every category in one sorted list.
    for (int i = 0; i < m_grid->GetCategoryCount(); ++i) {
        CPropertyGridItem* cat = m_grid->GetCategory(i);
        for (int j = 0; j < cat->GetChildCount(); ++j)
            top.push_back(cat->GetChild(j));
    }
    // The stable sort keeps items with equal captions in model order, so they do not change places
    // between rebuilds.
    std::stable_sort(top.begin(), top.end(), [](auto* a, auto* b) {
        return a->GetCaption().localeAwareCompare(b->GetCaption()) < 0;
    });
    return top;
}

std::vector<CPropertyGridItem*> CPropertyGridWidget::SortedChildren(CPropertyGridItem* item, bool categorized)
{
    std::vector<CPropertyGridItem*> children;
    for (int i = 0; i < item->GetChildCount(); ++i)
        children.push_back(item->GetChild(i));
    // Only a category's children are sorted by name. The parts of a value item keep the model's
    // order in both views.
    if (!categorized && item->GetKind() == CPropertyGridItem::kindCategory)
        std::stable_sort(children.begin(), children.end(), [](auto* a, auto* b) {
            return a->GetCaption().localeAwareCompare(b->GetCaption()) < 0;
        });
    return children;
}

void CPropertyGridWidget::PlanRows(RowPlan& rows, CPropertyGridItem* parent, CPropertyGridItem* item) const
{
    if (item->IsHidden())
        return;
    // Lists each item before its children, as AddRows makes them, but creates nothing. A category
    // C holding A (with a child X) and B gives (C, null), (A, C), (X, A), (B, C). A change to the
    // walk in AddRows must be made here too.
    rows.emplace_back(item, parent);
    for (CPropertyGridItem* child : SortedChildren(item, m_categorized))
        PlanRows(rows, item, child);
}

bool CPropertyGridWidget::RowsShowPlan(const RowPlan& plan) const
{
    size_t i = 0;
    // The iterator visits a parent before its children, the order of the plan, so rows and entries
    // can be compared one by one.
    for (QTreeWidgetItemIterator it(const_cast<CPropertyGridWidget*>(this)); *it; ++it, ++i) {
        if (i >= plan.size())
            return false;
        CPropertyGridItem* item = ItemOf(*it);
        // The row's pointer may belong to an item already deleted, so it is compared before it is
        // read; after a match it is known to be an item of the model. Comparing the parent catches
        // a row that kept its place in the order but moved to another level.
        if (item != plan[i].first || ItemOf((*it)->parent()) != plan[i].second)
            return false;
        // The widgets over the row: a push button, in-place buttons.
        if ((item->GetKind() == CPropertyGridItem::kindButton) != (itemWidget(*it, 0) != nullptr) ||
            item->GetInplaceButtons().empty() != (itemWidget(*it, 1) == nullptr))
            return false;
    }
    // False when the rows ran out before the plan did.
    return i == plan.size();
}

void CPropertyGridWidget::Rebuild()
{
    // A reported change of structure skips the comparison and goes straight to new rows.
    if (!m_structureChanged) {
        RowPlan plan;
        for (CPropertyGridItem* item : TopItems())
            PlanRows(plan, nullptr, item);
        if (RowsShowPlan(plan)) {
            // The same rows: refreshed where they are, an open editor, the expanded rows and the
            // selection as they were.
            m_rebuildPending = false;
            for (QTreeWidgetItemIterator it(this); *it; ++it)
                RefreshRow(*it);
            return;
        }
    }
    if (m_nCommitting > 0) {
        // New rows while a value is being committed: the open editor would be taken from the view
        // between its commit and its close. The rows show no item any more (the grid's items may be
        // gone already) and are made again as soon as the commit is over.
        for (QTreeWidgetItemIterator it(this); *it; ++it)
            (*it)->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(0)));
        // The detached rows can no longer be refreshed in place, so the next Rebuild must make new
        // ones.
        m_structureChanged = true;
        if (!m_rebuildPending) {
            m_rebuildPending = true;
            QTimer::singleShot(0, this, [this] {
                if (m_rebuildPending)
                    Rebuild();
            });
        }
        return;
    }
    m_rebuildPending = false;
    m_structureChanged = false;
    m_building = true;
    // Restored further down while m_building is still set, so no propertySelectionChanged is sent.
    // If the item is now hidden, no row becomes current.
    CPropertyGridItem* selected = m_grid->GetSelectedItem();
    clear();
    for (CPropertyGridItem* item : TopItems())
        AddRows(nullptr, item);
    if (selected) {
        if (QTreeWidgetItem* row = RowOf(selected))
            setCurrentItem(row);
    }
    m_building = false;
    resizeColumnToContents(0);
    // The caption column gets its contents plus 10 pixels, but at least 36 % of the widget. At a
    // width of 500 that is 180: captions of 120 get 180, captions of 200 get 210.
    setColumnWidth(0, std::max(columnWidth(0) + 10, int(width() * 0.36)));
}

bool CPropertyGridWidget::CommitValue(CPropertyGridItem* item, const QString& text)
{
    // A value the item refuses changes no row and sends no signal.
    if (!item || !item->SetValue(text))
        return false;
    if (QTreeWidgetItem* row = RowOf(item))
        RefreshRow(row);
    // A counter rather than a flag, because a handler may commit another value while this one is
    // being reported.
    ++m_nCommitting;
    emit propertyValueChanged(item);
    // The item is not touched after the signal, since a handler may have replaced the grid's
    // content.
    --m_nCommitting;
    return true;
}

void CPropertyGridWidget::PressInplaceButton(CPropertyGridItem* item, int buttonId)
{
    // Push buttons, in-place buttons and the delegate all end here; the action itself is left to
    // whoever receives the signal.
    emit propertyInplaceButton(item, buttonId);
}

void CPropertyGridWidget::SetCategorized(bool categorized)
{
    m_categorized = categorized;
    m_structureChanged = true;
    // Runs at once instead of being queued, unless a commit is under way, in which case Rebuild
    // puts it off.
    Rebuild();
}
