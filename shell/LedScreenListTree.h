#pragma once

#include <QTreeWidget>

// The small screen-picker tree of the card-setting dialogs: single expansion, no drag and
// drop, the selection shown only with focus, and the node icons of the screen tree. The
// dialogs fill it.
class CLedScreenListTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CLedScreenListTree(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};
