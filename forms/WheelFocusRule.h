#pragma once

#include <QObject>

// Combo boxes and spin boxes take the mouse wheel only when they have the keyboard focus, so
// scrolling a page or dialog past them changes nothing; the wheel then scrolls what holds
// them. They no longer take the focus from the wheel either. One filter on the application,
// installed by the dialog and page bases the first time one is made.
class CWheelFocusRule : public QObject
{
    Q_OBJECT
public:
    // Installs the rule on the running application once; later calls do nothing.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
