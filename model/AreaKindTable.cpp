/*
 * Keeps one constant table row per area kind and answers per-kind questions from it. Callers come
 * in with a type code, an area or a general object; each lookup ends in FindAreaKind, and its row
 * supplies the word, the page or the function that makes the object. An unknown code gives null,
 * an empty string or None, not an error. A new kind therefore needs a row here, and a sensor kind
 * may also need a branch in SetSensorModelFor.
 */
#include "model/AreaKindTable.h"

#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/LedVideoObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

namespace {

// The address of a constructor cannot be taken, so these small functions stand in for it in the
// table. The unused int gives the signature that AreaKind::make requires.
template <class T>
CLedAreaObj* MakeNamed(const QString& name, int)
{
    return new T(name);
}
// Text areas have their own maker because their constructor also needs the card series.
CLedAreaObj* MakeText(const QString& name, int cardSeries)
{
    return new CLedTextObj(name, cardSeries);
}
template <class T>
CLedAreaObj* MakeBlank()
{
    return new T();
}

// Temperature, humidity and noise share the Sensor preview but have separate pages, so the page
// cannot be derived from the preview. Icon numbers do not follow the row order either: dynamic has
// 11 and the noise row after it has 10.
const AreaKind kKinds[] = {
    {AREA_TEXT, RUNTIME_CLASS(CLedTextObj), TextId::kAreaKindText, 2, MakeText, MakeBlank<CLedTextObj>,
     LedPreviewKind::Text, LedPageKind::Text, RGB(123, 23, 100)},
    {AREA_PICTURE, RUNTIME_CLASS(CLedPicObj), TextId::kAreaKindPicture, 3, MakeNamed<CLedPicObj>,
     MakeBlank<CLedPicObj>, LedPreviewKind::Picture, LedPageKind::Picture, RGB(33, 234, 22)},
    {AREA_VIDEO, RUNTIME_CLASS(CLedVideoObj), TextId::kAreaKindVideo, 4, MakeNamed<CLedVideoObj>,
     MakeBlank<CLedVideoObj>, LedPreviewKind::Video, LedPageKind::Video, RGB(0, 0, 0)},
    {AREA_CLOCK, RUNTIME_CLASS(CLedClockObj), TextId::kAreaKindClock, 5, MakeNamed<CLedClockObj>,
     MakeBlank<CLedClockObj>, LedPreviewKind::Clock, LedPageKind::Clock, RGB(0, 0, 12)},
    {AREA_DATE, RUNTIME_CLASS(CLedDateObj), TextId::kAreaKindDate, 6, MakeNamed<CLedDateObj>,
     MakeBlank<CLedDateObj>, LedPreviewKind::Date, LedPageKind::Date, RGB(123, 234, 222)},
    {AREA_TIME, RUNTIME_CLASS(CLedTimeObj), TextId::kAreaKindTime, 7, MakeNamed<CLedTimeObj>,
     MakeBlank<CLedTimeObj>, LedPreviewKind::CountDown, LedPageKind::CountDown, RGB(0, 0, 12)},
    {AREA_TEMPERATURE, RUNTIME_CLASS(CLedTemperObj), TextId::kAreaKindTemperature, 8,
     MakeNamed<CLedTemperObj>, MakeBlank<CLedTemperObj>, LedPreviewKind::Sensor, LedPageKind::Temperature,
     RGB(30, 50, 120)},
    {AREA_HUMIDITY, RUNTIME_CLASS(CLedHumidityObj), TextId::kAreaKindHumidity, 9, MakeNamed<CLedHumidityObj>,
     MakeBlank<CLedHumidityObj>, LedPreviewKind::Sensor, LedPageKind::Humidity, RGB(20, 200, 12)},
    {AREA_DYNAMIC, RUNTIME_CLASS(CLedDymanicObj), TextId::kAreaKindDynamic, 11, MakeNamed<CLedDymanicObj>,
     MakeBlank<CLedDymanicObj>, LedPreviewKind::Dynamic, LedPageKind::Dynamic, RGB(200, 100, 12)},
    {AREA_NOISE, RUNTIME_CLASS(CLedNoiseObj), TextId::kAreaKindNoise, 10, MakeNamed<CLedNoiseObj>,
     MakeBlank<CLedNoiseObj>, LedPreviewKind::Sensor, LedPageKind::Noise, RGB(100, 120, 12)},
};

} // namespace

std::span<const AreaKind> AreaKindTable()
{
    return kKinds;
}

// Compares type codes instead of indexing, so a code out of range is harmless and the row order
// does not matter here. The returned pointer refers to the static table: it stays valid while the
// program runs and must not be deleted.
const AreaKind* FindAreaKind(int typeCode)
{
    for (const AreaKind& k : kKinds) {
        if (k.typeCode == typeCode)
            return &k;
    }
    return nullptr;
}

const AreaKind* AreaKindOf(const CLedAreaObj* area)
{
    return area ? FindAreaKind(area->m_nTypeCode) : nullptr;
}

QString AreaKindWord(int typeCode)
{
    const AreaKind* k = FindAreaKind(typeCode);
    return k ? LoadStr(k->wordId) : QString();
}

CLedAreaObj* MakeArea(int typeCode, const QString& name, int cardSeries)
{
    const AreaKind* k = FindAreaKind(typeCode);
    return k ? k->make(name, cardSeries) : nullptr;
}

CLedAreaObj* MakeEmptyArea(int typeCode)
{
    const AreaKind* k = FindAreaKind(typeCode);
    return k ? k->makeEmpty() : nullptr;
}

// Screens and programs are recognised by class, areas by their type code. If the object is null or
// no area, the last cast gives null, which AreaKindOf accepts, and the result is None.
LedPageKind PageKindOf(const CObjHolder* object)
{
    if (dynamic_cast<const CLedScreenObj*>(object))
        return LedPageKind::Screen;
    if (dynamic_cast<const CLedProgramObj*>(object))
        return LedPageKind::Program;
    const AreaKind* k = AreaKindOf(dynamic_cast<const CLedAreaObj*>(object));
    return k ? k->page : LedPageKind::None;
}

// Call this before the area joins the program, so that it does not count itself. A null program
// gives 0; an area of another kind, or a null one, is left alone.
void SetSensorModelFor(CLedAreaObj* area, const CLedProgramObj* program)
{
    if (auto* t = dynamic_cast<CLedTemperObj*>(area))
        t->m_nSensorModel = program && program->HasTemperatureArea() ? 1 : 0;
    else if (auto* h = dynamic_cast<CLedHumidityObj*>(area))
        h->m_nSensorModel = program && program->HasHumidityArea() ? 1 : 0;
}
