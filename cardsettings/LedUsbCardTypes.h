#pragma once

#include <QString>

class CLedScreenObj;

// The card models that read their programs from a USB drive, in the order the card-type
// chooser lists them, and the rule that says whether a screen's card has a USB port.
class CLedUsbCardTypes
{
public:
    struct tagType
    {
        const char* pszName;
        int nModel;
        int nSeries;
    };

    static int Count();
    // The row at `index` (0 .. Count() - 1); the first row for any other index.
    static const tagType& At(int index);
    // The chooser's name of a model; empty for a model outside the list.
    static QString NameOfModel(int model);
    // Models 5, 6, 7, 10 and 18 to 23, and every series-2 card.
    static bool IsUsbCapable(int model, int series);
    // Sets the screen's model and series from the row at `index`, then brings its size
    // within what the new model drives. False (nothing changed) for an index outside the list.
    static bool Apply(CLedScreenObj& screen, int index);
};
