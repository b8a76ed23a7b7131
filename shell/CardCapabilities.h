#pragma once

// Which area kinds and sensor commands the selected screen's card offers.
struct CardCapabilities
{
    bool dynamic = false;
    bool countDown = true;
    bool clock = true;
    bool sensors = true;

    // By card model and series; `hasScreen` false gives the result for no screen.
    static CardCapabilities For(bool hasScreen, int cardModel, int cardSeries);
};
