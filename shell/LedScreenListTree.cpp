/*
 * Sets up a single-selection tree that keeps one branch open among siblings and shows its
 * selection only while it has the focus. The two focus handlers do the latter by replacing the
 * widget's whole style sheet, so a sheet set on this tree from outside does not survive a focus
 * change.
 */
#include "shell/LedScreenListTree.h"

#include <QFocusEvent>

CLedScreenListTree::CLedScreenListTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setIconSize(QSize(16, 13));
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAnimated(false);
    // Single expansion: opening a node closes its open siblings.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // A top-level item has no parent, so its siblings are taken from the tree itself.
        QTreeWidgetItem* parent = item->parent();
        const int n = parent ? parent->childCount() : topLevelItemCount();
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* sibling = parent ? parent->child(i) : topLevelItem(i);
            if (sibling != item)
                sibling->setExpanded(false);
        }
    });
}

void CLedScreenListTree::focusInEvent(QFocusEvent* e)
{
    setStyleSheet(QString());
    QTreeWidget::focusInEvent(e);
}

void CLedScreenListTree::focusOutEvent(QFocusEvent* e)
{
    // Without focus the selection is not highlighted.
    setStyleSheet(
        QStringLiteral("QTreeView::item:selected { background: transparent; color: palette(text); }"));
    QTreeWidget::focusOutEvent(e);
}
