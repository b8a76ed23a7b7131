#pragma once

#include "platform/Archive.h"

#include <initializer_list>

// Writes or reads a run of int32 fields in the order given.
inline void SerializeInts(CArchive& ar, std::initializer_list<int*> fields)
{
    for (int* field : fields) {
        if (ar.IsStoring())
            ar << int32_t(*field);
        else
            ar >> *field;
    }
}

// Writes or reads one string field.
inline void SerializeString(CArchive& ar, QString& field)
{
    if (ar.IsStoring())
        ar << field;
    else
        ar >> field;
}
