#include "forms/WheelFocusRule.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace {

bool TakesTheWheelWhenFocused(const QObject* object)
{
    return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

} // namespace

void CWheelFocusRule::Install()
{
    static CWheelFocusRule* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new CWheelFocusRule(qApp);
    qApp->installEventFilter(installed);
}

bool CWheelFocusRule::eventFilter(QObject* watched, QEvent* event)
{
    if (!TakesTheWheelWhenFocused(watched))
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Polish && widget->focusPolicy() == Qt::WheelFocus) {
        widget->setFocusPolicy(Qt::StrongFocus); // the wheel gives no focus
    } else if (event->type() == QEvent::Wheel && !widget->hasFocus()) {
        event->ignore(); // not handled here: the wheel goes on to the scroll area that holds it
        return true;
    }
    return false;
}
