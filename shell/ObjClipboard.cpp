/*
 * Turns a screen, program or area into one block of bytes and back. Encode writes a ten-byte
 * header, with the kind taken from KindOf, and then the object's archive form. Decode checks the
 * header, uses the kind to create an empty object of the matching class and lets that object read
 * the rest. Both directions run through Serialize, so a change there changes the clipboard format
 * as well.
 */
#include "shell/ObjClipboard.h"

#include "model/AreaKindTable.h"
#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QBuffer>
#include <QtEndian>

namespace {

constexpr char kMagic[4] = {'K', 'V', 'O', 'B'};
constexpr int kHeaderSize = 4 + 2 + 4;

} // namespace

const char* CObjClipboard::MimeType()
{
    return "application/x-korvelantis-obj";
}

int CObjClipboard::KindOf(const CObjHolder* obj)
{
    if (dynamic_cast<const CLedScreenObj*>(obj))
        return KindScreen;
    if (dynamic_cast<const CLedProgramObj*>(obj))
        return KindProgram;
    if (auto* area = dynamic_cast<const CLedAreaObj*>(obj))
        return FindAreaKind(area->m_nTypeCode) ? area->m_nTypeCode : -1;
    return -1;
}

QByteArray CObjClipboard::Encode(CObjHolder& obj)
{
    QByteArray bytes(kMagic, 4);
    char header[6];
    qToLittleEndian<quint16>(quint16(Version), header);
    // For an area of type 3 the bytes after the magic are 01 00 03 00 00 00.
    qToLittleEndian<qint32>(qint32(KindOf(&obj)), header + 2);
    bytes.append(header, 6);
    QBuffer buffer(&bytes);
    // Append starts the archive behind the header; without it the writes would begin at position 0
    // and overwrite the magic.
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    CArchive ar(&buffer, CArchive::store);
    obj.Serialize(ar);
    ar.Flush();
    return bytes;
}

std::unique_ptr<CObjHolder> CObjClipboard::Decode(const QByteArray& data, int* kind, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<CObjHolder>();
    };
    if (data.size() < kHeaderSize || !data.startsWith(QByteArray(kMagic, 4)))
        return fail(LoadStr(TextId::kClipboardForeign));
    const int version = qFromLittleEndian<quint16>(data.constData() + 4);
    if (version != Version)
        return fail(LoadStr(TextId::kClipboardVersion));
    const int k = qFromLittleEndian<qint32>(data.constData() + 6);
    // Set before the object exists, so the caller has the kind even when the body proves damaged;
    // a bad magic or version leaves it untouched.
    if (kind)
        *kind = k;

    std::unique_ptr<CObjHolder> obj;
    if (k == KindScreen)
        obj = std::make_unique<CLedScreenObj>();
    else if (k == KindProgram)
        obj = std::make_unique<CLedProgramObj>();
    else
        obj.reset(MakeEmptyArea(k));
    if (!obj)
        return fail(LoadStr(TextId::kClipboardForeign));

    QByteArray body = data.mid(kHeaderSize);
    QBuffer buffer(&body);
    buffer.open(QIODevice::ReadOnly);
    try {
        CArchive ar(&buffer, CArchive::load);
        obj->Serialize(ar);
        // The object's form is the whole body: bytes left over mean the kind did not fit them.
        if (ar.BytesLeft() != 0)
            return fail(LoadStr(TextId::kClipboardDamaged));
    } catch (const CArchiveException&) {
        // The half-read object is still owned by obj and is destroyed on this return.
        return fail(LoadStr(TextId::kClipboardDamaged));
    } catch (const std::bad_alloc&) {
        return fail(LoadStr(TextId::kClipboardDamaged));
    }
    if (error)
        error->clear();
    return obj;
}
