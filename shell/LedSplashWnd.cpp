/*
 * Shows a self-painted start-up window for a set time. Start-up code asks ShouldShow first, then
 * creates the window and calls ShowFor, which returns at once; the event loop later closes the
 * window, and closing deletes it.
 */
#include "shell/LedSplashWnd.h"

#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/BuildVersion.h"
#include "shell/ShellIcons.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

CLedSplashWnd::CLedSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splashWnd"));
    // Closing deletes the object, so it must be created with new and its pointer not used once the
    // time is up.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(600, 354);
    // Needs the size set above. On an available area of 1920 x 1040 at the origin the window goes
    // to (959 - 299, 519 - 176) = (660, 343). Without a primary screen it is not moved.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CLedSplashWnd::ShowFor(int msec)
{
    show();
    raise();
    // With the window as context object, the timer does nothing if the window has gone before.
    QTimer::singleShot(msec, this, &QWidget::close);
}

bool CLedSplashWnd::ShouldShow(bool noSplashOption, bool startHiddenOrMinimised)
{
    return !noSplashOption && !startHiddenOrMinimised;
}

void CLedSplashWnd::paintEvent(QPaintEvent*)
{
    // A dark sign face with a grid of LED dots and the program's name.
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(20, 24, 40));
    g.setColorAt(1, QColor(4, 6, 12));
    p.fillRect(rect(), g);
    const QColor off(60, 20, 20), on(255, 60, 40);
    for (int y = 10; y < height(); y += 12) {
        for (int x = 10; x < width(); x += 12) {
            // Dots start at 10 and step by 12, so y / 12 is the row number: rows 5 and 23 (y = 70
            // and 286) are lit. In them each third dot stays dark: x = 10 is off, 22 and 34 are
            // on, 46 is off.
            const bool lit = (y / 12 == 5 || y / 12 == 23) && (x / 12) % 3 != 0;
            p.fillRect(x, y, 4, 4, lit ? on : off);
        }
    }
    // Icon and texts are painted after the dots so that they lie on top of them.
    p.drawPixmap(40, 110, ShellIcons::App().pixmap(96, 96));
    QFont f = font();
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 200, 60));
    p.drawText(QRect(150, 110, 430, 60), Qt::AlignLeft | Qt::AlignVCenter, LoadStr(TextId::kProductName));
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(220, 220, 220));
    p.drawText(QRect(150, 170, 430, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(KORV_FILE_VERSION));
}
