#include "shell/CardCapabilities.h"

CardCapabilities CardCapabilities::For(bool hasScreen, int cardModel, int cardSeries)
{
    CardCapabilities c;
    if (!hasScreen)
        return c;
    switch (cardModel) {
    case 1:
    case 3:
    case 15:
    case 17:
        c.clock = false;
        c.sensors = false;
        break;
    case 4:
        c.clock = false;
        c.countDown = false;
        c.sensors = false;
        break;
    case 11: c.sensors = true; break;
    case 12:
    case 13:
        c.sensors = true;
        c.dynamic = true;
        break;
    default: c.sensors = false; break;
    }
    if (cardSeries == 1 || cardSeries == 2)
        c.clock = true;
    return c;
}
