#pragma once

// The catalogue of controller-card models: per model its name, series, memory, largest
// accepted data, wire code, program and area limits, and what the windows offer for it (the
// tallest screen, the communication modes, the control-range text, its features). The rows
// are in the order the display page lists the models of a series.
struct tagCardModel
{
    int nModel;
    const char* pszName;
    int nSeries;             // 0 classic, 1 and 2 the packet-protocol series
    int nMemory;             // bytes (model 8 keeps a reported size when its variant byte is set)
    int nLimit;              // data of this size or more is refused; -1: no limit
    int nWireCode;           // model code on the wire
    int nMaxPrograms;        // programs per screen
    int nMaxAreas;           // areas per program
    int nHeightLimit;        // the tallest screen it drives
    unsigned nCommModes;     // the communication modes it offers: bit n for mode n (0 serial,
                             // 1 GPRS, 2 network, 3 direct), listed from mode 0 up
    unsigned nFeatures;      // CARD_* feature bits below
    int nControlRangeTextId; // the text that states its control range
};

// Features of a model (bits of tagCardModel::nFeatures).
enum : unsigned
{
    CARD_USB = 1u << 0,          // reads its programs from a USB drive
    CARD_COMM_FIXED = 1u << 1,   // the communication list is shown, not chosen
    CARD_NO_CLOCK = 1u << 2,     // no clock area (on a classic screen)
    CARD_NO_COUNTDOWN = 1u << 3, // no count-down area
    CARD_SENSORS = 1u << 4,      // temperature, humidity and noise areas
    CARD_DYNAMIC = 1u << 5,      // dynamic areas
};

enum
{
    CARD_SERIES_CLASSIC = 0,
    CARD_SERIES_K5 = 1,
    CARD_SERIES_K6 = 2
};

// The catalogue row of a model; null for a number that names no model.
const tagCardModel* FindCardModel(int model);
// Every catalogue row, for tables and tests.
const tagCardModel* CardModels(int* count);
// Whether the model's row carries the feature; false for a number that names no model.
bool CardModelHas(int model, unsigned feature);
// The largest screen any card drives (the widest and the tallest display buffer of the
// catalogue): a screen beyond it, or a colour type other than single (0) and double (1),
// comes from a damaged file and is not compiled.
inline constexpr int kMaxScreenWidth = 8192;
inline constexpr int kMaxScreenHeight = 1024;
// Whether a screen of these values can be compiled at all.
bool IsCompilableScreen(int width, int height, int colorType);

// The series a model belongs to: below 14 classic, 14 to 39 k5, 40 and above k6.
int CardSeriesOfModel(int model);

// A size row of the large classic models: size class, largest width and height of
// the display buffer.
struct tagSizeRow
{
    int nClass;
    int nWidth;
    int nHeight;
};

// The four size rows of models 11, 12 and 13 for a module type (on model 12 only types
// 2 and 3 have the taller rows; every other type, above 4 included, has the lower ones);
// null for every other model.
const tagSizeRow* GetSupportedSizes(int model, int moduleType);
// The narrowest row whose buffer holds a screen of width x height: the first row
// from 0 whose height suffices fixes the lowest admissible row k, then rows are
// tried from 3 down to k for the first wide enough. -1 when none fits.
int FindSizeRow(const tagSizeRow* rows, int width, int height);
