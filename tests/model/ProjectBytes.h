#pragma once

#include "platform/OleDateTime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class CLedProgramObj;
class CLedScreenObj;

// Builds project-file bytes by hand, field by field, from the record tables of the
// file format (never through the writer under test).
class ProjectBytes
{
public:
    ProjectBytes& u8(int v);
    ProjectBytes& u16(int v);
    ProjectBytes& i32(int32_t v);
    ProjectBytes& u32(uint32_t v);
    ProjectBytes& f64(double v);
    ProjectBytes& str(const QString& s); // with the Unicode mark
    ProjectBytes& dt(const COleDateTime& d);
    ProjectBytes& raw(const QByteArray& b);
    ProjectBytes& count(uint32_t n);
    ProjectBytes& newClass(const char* name, int schema = 0);
    ProjectBytes& objectOfClass(int classIndex) { return u16(0x8000 | classIndex); }
    ProjectBytes& backRef(int objectIndex) { return u16(objectIndex); }
    ProjectBytes& null() { return u16(0); }

    // The fields of a screen record up to (not including) its program list, with the
    // locked-program reference written as given in `lockedRef`.
    ProjectBytes& screenFields(const CLedScreenObj& s, const QByteArray& lockedRef);
    // The fields of a program record up to (not including) its area list.
    ProjectBytes& programFields(const CLedProgramObj& p);

    QByteArray bytes;
};
