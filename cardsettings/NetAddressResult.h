#pragma once

#include <QString>

// What the network dialogs hand back to their opener: the card's new address and port, and
// whether the card confirmed it (or, for a card that never answers, the user accepted it).
// An opener re-addresses its screen only when `confirmed` is set.
struct tagNetAddressResult
{
    bool confirmed = false;
    QString ip;
    int port = 0;
};
