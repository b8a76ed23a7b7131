#pragma once

#include <QString>

class CLedAreaObj;
class CLedProgramObj;

// The ten area kinds as the screen tree adds them: type code, the kind's word (string
// id), its tree icon and the object made for it.
struct AreaKind
{
    int typeCode;
    int wordId;
    int icon;
};

// The kind of a type code 0-9, or null.
const AreaKind* FindAreaKind(int typeCode);
// The kind's word ("字幕", ...).
QString AreaKindWord(int typeCode);
// A new area of the type with default geometry and content; null for an unknown code.
CLedAreaObj* MakeArea(int typeCode, const QString& name, int cardSeries);
// A default-constructed area of the type, for reading its archive form; null when unknown.
CLedAreaObj* MakeEmptyArea(int typeCode);
// Sets the sensor model of a temperature or humidity area being added to the program:
// 1 when the program already holds one of that kind, else 0.
void SetSensorModelFor(CLedAreaObj* area, const CLedProgramObj* program);
