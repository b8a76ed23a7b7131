#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class CObjHolder;

// The clipboard form of a screen, program or area: a header of our own (magic "KVOB",
// format version, the kind: area type code 0-9, 100 screen, 101 program) followed by the
// object's archive form. The kind travels with the data, so pasting never reads bytes as
// an object of another kind.
class CObjClipboard
{
public:
    enum
    {
        KindScreen = 100,
        KindProgram = 101,
        Version = 1,
    };
    static const char* MimeType(); // "application/x-korvelantis-obj"

    // The kind of an object (area type code, 100 screen, 101 program); -1 for others.
    static int KindOf(const CObjHolder* obj);
    // Header and archive form of the object.
    static QByteArray Encode(CObjHolder& obj);
    // A new object read from the data, or null with the reason in `error` (wrong magic,
    // version or kind, or damaged archive data). `kind` receives the kind read.
    static std::unique_ptr<CObjHolder> Decode(const QByteArray& data, int* kind, QString* error);
};
