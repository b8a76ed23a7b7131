#pragma once

#include <QList>

// The screen sizes each card model drives, the model lists of the three series as the
// parameter pages show them, and the communication modes each model offers (the lists and
// the tallest screens are columns of the card-model catalogue, carddata/CardModel.h). Every
// place that sets a model or a size from outside (the screen-parameter pages, the read-back,
// the found-card link, the USB card-type chooser, the network-server association) clamps
// through this one class.
class CCardSizeLimits
{
public:
    // Whether the code names a model of the lists below.
    static bool IsListedModel(int model);
    // The series of a listed model (0, 1, 2); -1 for any other code.
    static int SeriesOfModel(int model);
    // The tallest screen of a listed model; 0 for any other code.
    static int HeightLimit(int model);
    // The widest screen of a listed model at a height and colour type (0 single, 1 double):
    // the first row whose height bound is at least the height, else the last row.
    static int WidthLimit(int model, int height, int colorType);

    // As the pages do: true with `out` set when the width must change: the limit when the
    // width is at least the limit, 32 when the width is 31 or less. False for an unlisted
    // model or a width that may stay.
    static bool ClampWidth(int model, int height, int width, int colorType, int& out);
    // True with `out` set when the height must change: the limit when above it, 16 when 15
    // or less. False for an unlisted model or a height that may stay.
    static bool ClampHeight(int model, int height, int& out);
    // Height first, then width at the new height; an unlisted model keeps its size.
    static void ClampSize(int model, int colorType, int& width, int& height);

    // Models of a series in the order the model list shows them.
    static QList<int> ModelsOfSeries(int series);
    // The list index of a model within its series; -1 for an unlisted code.
    static int IndexOfModel(int model);
    // The model at a list index of a series; -1 when there is none.
    static int ModelAtIndex(int series, int index);

    // Communication modes a model offers, in list order (0 serial, 1 GPRS, 2 network, 3 direct).
    static QList<int> CommModes(int model);
    // Whether the communication list is fixed (shown disabled) for the model.
    static bool IsCommModeFixed(int model);
};
