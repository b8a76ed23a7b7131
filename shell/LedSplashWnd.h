#pragma once

#include <QWidget>

// The splash window of start-up: 600 x 354 pixels, centred, without a caption. It closes
// itself after `msec` without holding up the start-up.
class CLedSplashWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CLedSplashWnd(QWidget* parent = nullptr);
    void ShowFor(int msec);

    // Whether start-up shows it: not when the command line switches it off or the program
    // starts hidden or minimised.
    static bool ShouldShow(bool noSplashOption, bool startHiddenOrMinimised);
    static constexpr int kShowMsec = 3000;

protected:
    void paintEvent(QPaintEvent* e) override;
};
