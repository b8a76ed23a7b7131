#include "shell/CardCapabilities.h"

#include "carddata/CardModel.h"

CardCapabilities CardCapabilities::For(bool hasScreen, int cardModel, int cardSeries)
{
    CardCapabilities c;
    if (!hasScreen)
        return c;
    // The catalogue's feature column; a model it does not list offers no sensors.
    c.clock = !CardModelHas(cardModel, CARD_NO_CLOCK);
    c.countDown = !CardModelHas(cardModel, CARD_NO_COUNTDOWN);
    c.sensors = CardModelHas(cardModel, CARD_SENSORS);
    c.dynamic = CardModelHas(cardModel, CARD_DYNAMIC);
    if (cardSeries == 1 || cardSeries == 2)
        c.clock = true;
    return c;
}
