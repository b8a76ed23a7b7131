// The preview window of an animation area: the frames of its GIF and animated-text entries shown one
// after another, each at once and held for the entry's speed x 5 ms, so they run as an animation.
#pragma once

#include "designer/LedPlayListScreen.h"

class CLedVideoScreen : public CLedPlayListScreen
{
    Q_OBJECT
public:
    CLedVideoScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);

    bool PlayStep() override;
    // How long a frame of an entry at this speed index stays, in milliseconds.
    static int HoldMs(int speed) { return speed * 5; }
};
