#pragma once

#include "carddata/CardModel.h"

#include <QString>

class CLedScreenObj;

// The card models that read their programs from a USB drive (the catalogue's USB column), in
// the order the card-type chooser lists them (by model number), and the rule that says
// whether a screen's card has a USB port.
class CLedUsbCardTypes
{
public:
    static int Count();
    // The catalogue row at `index` (0 .. Count() - 1); the first row for any other index.
    static const tagCardModel& At(int index);
    // The chooser's name of a model; empty for a model outside the list.
    static QString NameOfModel(int model);
    // The models of the USB column, and every series-2 card.
    static bool IsUsbCapable(int model, int series);
    // Sets the screen's model and series from the row at `index`, then brings its size
    // within what the new model drives. False (nothing changed) for an index outside the list.
    static bool Apply(CLedScreenObj& screen, int index);
};
