#pragma once

#include "platform/ColorRef.h"

#include <QString>
#include <span>

class CLedAreaObj;
class CLedProgramObj;
class CObjHolder;
struct CRuntimeClass;

// The preview window family that shows an area on the design surface.
enum class LedPreviewKind
{
    Text,
    Picture,
    Video,
    Clock,
    Date,
    CountDown,
    Sensor,
    Dynamic,
};

// The property page that edits an object: a screen, a program or one of the area kinds.
enum class LedPageKind
{
    None = -1,
    Screen,
    Program,
    Text,
    Picture,
    Video,
    Clock,
    Date,
    CountDown,
    Temperature,
    Humidity,
    Noise,
    Dynamic,
};

// One of the ten area kinds: its type code, persistent class, word (string id), tree
// icon, how it is made, and the preview window and page that show it. Every folder that
// needs a per-kind choice reads this table instead of keeping a list of its own.
struct AreaKind
{
    int typeCode;
    const CRuntimeClass* runtimeClass;
    int wordId;
    int icon;
    CLedAreaObj* (*make)(const QString& name, int cardSeries); // new area with default content
    CLedAreaObj* (*makeEmpty)();                               // for reading its archive form
    LedPreviewKind preview;
    LedPageKind page;
    COLORREF windowColor; // background of the kind's window on the design surface
};

// The kinds in type-code order.
std::span<const AreaKind> AreaKindTable();
// The kind of a type code 0-9, or null.
const AreaKind* FindAreaKind(int typeCode);
// The kind of an area (by its type code), or null.
const AreaKind* AreaKindOf(const CLedAreaObj* area);
// The kind's word ("字幕", ...).
QString AreaKindWord(int typeCode);
// A new area of the type with default geometry and content; null for an unknown code.
CLedAreaObj* MakeArea(int typeCode, const QString& name, int cardSeries);
// A default-constructed area of the type, for reading its archive form; null when unknown.
CLedAreaObj* MakeEmptyArea(int typeCode);
// The page of a screen, a program or an area; None for anything else.
LedPageKind PageKindOf(const CObjHolder* object);
// Sets the sensor model of a temperature or humidity area being added to the program:
// 1 when the program already holds one of that kind, else 0.
void SetSensorModelFor(CLedAreaObj* area, const CLedProgramObj* program);
