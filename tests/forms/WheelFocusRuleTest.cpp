// Combo boxes and spin boxes on pages and in dialogs take the wheel only when focused.
#include "forms/WheelFocusRule.h"
#include "forms/LedDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

void Wheel(QWidget* w, int steps)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(WheelFocusRule, UnfocusedControlsKeepTheirValuesAndFocusedOnesStep)
{
    CLedDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* combo = new QComboBox;
    combo->addItems({"a", "b", "c", "d"});
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(8);
    auto* time = new QDateTimeEdit;
    const QDateTime start = time->dateTime();
    auto* other = new QLineEdit; // where the focus is while the wheel passes the others
    layout->addWidget(other);
    layout->addWidget(combo);
    layout->addWidget(spin);
    layout->addWidget(time);
    dialog.show();
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(combo->hasFocus());

    for (QWidget* w :
         {static_cast<QWidget*>(combo), static_cast<QWidget*>(spin), static_cast<QWidget*>(time)})
        EXPECT_EQ(w->focusPolicy(), Qt::StrongFocus)
            << w->metaObject()->className(); // the wheel gives no focus

    // Scrolling past them: nothing changes (the speed went from 8 to 13 while scrolling a page).
    Wheel(combo, 2);
    Wheel(spin, 5);
    Wheel(time, 1);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(spin->value(), 8);
    EXPECT_EQ(time->dateTime(), start);

    // A control the user focused takes the wheel as before.
    dialog.activateWindow();
    spin->setFocus();
    QApplication::processEvents();
    if (!spin->hasFocus())
        GTEST_SKIP() << "the platform gives no focus";
    Wheel(spin, 5);
    EXPECT_NE(spin->value(), 8);
}
