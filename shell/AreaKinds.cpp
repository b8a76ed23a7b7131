/*
 * Maps area type codes to their words, icons and model objects. A table serves the lookups, while
 * two switches create the objects, one with a name and one empty for loading. A new kind therefore
 * needs a row in the table and a case in both switches; with just the row it would have a word but
 * no object.
 */
#include "shell/AreaKinds.h"

#include "model/LedAreaObj.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/LedVideoObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

namespace {

// Rows are found by type code, not by position, so their order does not matter to FindAreaKind.
// Icons do not follow the row order: dynamic has 11 and noise 10.
const AreaKind kKinds[] = {
    {AREA_TEXT, TextId::kAreaKindText, 2},
    {AREA_PICTURE, TextId::kAreaKindPicture, 3},
    {AREA_VIDEO, TextId::kAreaKindVideo, 4},
    {AREA_CLOCK, TextId::kAreaKindClock, 5},
    {AREA_DATE, TextId::kAreaKindDate, 6},
    {AREA_TIME, TextId::kAreaKindTime, 7},
    {AREA_TEMPERATURE, TextId::kAreaKindTemperature, 8},
    {AREA_HUMIDITY, TextId::kAreaKindHumidity, 9},
    {AREA_DYNAMIC, TextId::kAreaKindDynamic, 11},
    {AREA_NOISE, TextId::kAreaKindNoise, 10},
};

} // namespace

// The result points into the static table, so it stays valid and must not be deleted.
const AreaKind* FindAreaKind(int typeCode)
{
    for (const AreaKind& k : kKinds) {
        if (k.typeCode == typeCode)
            return &k;
    }
    return nullptr;
}

QString AreaKindWord(int typeCode)
{
    const AreaKind* k = FindAreaKind(typeCode);
    return k ? LoadStr(k->wordId) : QString();
}

// The caller gets a newly allocated object. The card series reaches text areas alone; the other
// kinds ignore it.
CLedAreaObj* MakeArea(int typeCode, const QString& name, int cardSeries)
{
    switch (typeCode) {
    case AREA_TEXT: return new CLedTextObj(name, cardSeries);
    case AREA_PICTURE: return new CLedPicObj(name);
    case AREA_VIDEO: return new CLedVideoObj(name);
    case AREA_CLOCK: return new CLedClockObj(name);
    case AREA_DATE: return new CLedDateObj(name);
    case AREA_TIME: return new CLedTimeObj(name);
    case AREA_TEMPERATURE: return new CLedTemperObj(name);
    case AREA_HUMIDITY: return new CLedHumidityObj(name);
    case AREA_DYNAMIC: return new CLedDymanicObj(name);
    case AREA_NOISE: return new CLedNoiseObj(name);
    default: return nullptr;
    }
}

// Accepts the same codes as MakeArea, so an area of any kind made there can also be created for
// loading.
CLedAreaObj* MakeEmptyArea(int typeCode)
{
    switch (typeCode) {
    case AREA_TEXT: return new CLedTextObj();
    case AREA_PICTURE: return new CLedPicObj();
    case AREA_VIDEO: return new CLedVideoObj();
    case AREA_CLOCK: return new CLedClockObj();
    case AREA_DATE: return new CLedDateObj();
    case AREA_TIME: return new CLedTimeObj();
    case AREA_TEMPERATURE: return new CLedTemperObj();
    case AREA_HUMIDITY: return new CLedHumidityObj();
    case AREA_DYNAMIC: return new CLedDymanicObj();
    case AREA_NOISE: return new CLedNoiseObj();
    default: return nullptr;
    }
}

// Call it before the area joins the program, or the area itself could count as the one already
// held. A null program gives 0; a null area or one of another kind is left unchanged.
void SetSensorModelFor(CLedAreaObj* area, const CLedProgramObj* program)
{
    if (auto* t = dynamic_cast<CLedTemperObj*>(area))
        t->m_nSensorModel = program && program->HasTemperatureArea() ? 1 : 0;
    else if (auto* h = dynamic_cast<CLedHumidityObj*>(area))
        h->m_nSensorModel = program && program->HasHumidityArea() ? 1 : 0;
}
