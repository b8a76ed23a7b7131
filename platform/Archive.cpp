/*
 * Reads and writes a little-endian binary stream of numbers, strings, times and object graphs over
 * a QIODevice. Values pass through Write and Read, which share one buffer, and an archive works in
 * one direction for its whole life. Classes and objects get numbers from one common sequence in
 * order of appearance, so a repeated one is stored as a short reference; reading must number them
 * in exactly the same order. Lengths and references are checked before use, and faults are thrown
 * as CArchiveException. Loaded objects that no owner claimed are deleted by Abort, which the
 * destructor also calls.
 */
#include "platform/Archive.h"

#include "platform/LegacyText.h"
#include "platform/Object.h"
#include "platform/OleDateTime.h"
#include "platform/RuntimeClass.h"
#include "platform/Time.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>
#include <memory>

namespace {
constexpr qint64 kChunk = 64 * 1024;
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
// Escape value: the index did not fit into the 16-bit tag and follows as 32 bits.
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
// Leaves the top bit free, since the 32-bit form uses it to mark a class.
constexpr uint32_t kMaxIndex = 0x7FFFFFFEu;
constexpr uint32_t kTimeMarker = 0x8000000Au;
constexpr int kMaxClassNameLength = 64;
// Loading an object calls its Serialize, which may load further objects. The limit keeps deeply
// nested data from exhausting the stack.
constexpr int kMaxDepth = 200;

// Per-index state while loading.
enum SlotState
{
    // Also used for index 0, the null entry. The other three states belong to objects.
    slotClass,
    slotInProgress,
    slotUnclaimed,
    slotOwned
};

// Without an expected class the root class is taken, which lets objects of any class pass the type
// checks.
const CRuntimeClass* orAny(const CRuntimeClass* expected)
{
    return expected ? expected : CObject::GetThisClass();
}
} // namespace

CArchiveException::CArchiveException(Cause cause, const QString& what)
    : std::runtime_error(what.toStdString()), m_cause(cause)
{}

CArchive::CArchive(QIODevice* device, Mode mode) : m_device(device), m_mode(mode)
{
    // Index 0 is the null reference.
    if (mode == load) {
        // Sequential devices have no fixed size, so BytesLeft asks them for their available bytes
        // instead.
        if (device && device->isOpen() && !device->isSequential())
            m_deviceSize = device->size();
        m_loadClasses.push_back(nullptr);
        m_loadObjects.push_back(nullptr);
        m_loadState.push_back(slotClass);
    }
}

// A destructor must not let the exception out. Code that has to know whether the data was written
// calls Flush before the archive goes.
CArchive::~CArchive()
{
    if (m_mode == store) {
        try {
            Flush();
        } catch (const CArchiveException&) {
            // The caller learns of write faults from an explicit Flush.
        }
    }
    Abort();
}

void CArchive::RequireMode(Mode mode) const
{
    if (m_mode != mode)
        throw CArchiveException(CArchiveException::generic, mode == load ? "archive is not open for reading"
                                                                         : "archive is not open for writing");
}

qint64 CArchive::BytesLeft() const
{
    if (m_mode != load)
        return 0;
    // Bytes already buffered but not yet consumed count as left. With a 100000-byte file, the
    // first 65536 bytes buffered and 10 of them consumed, this is 65526 + 34464 = 99990.
    qint64 left = m_buffer.size() - m_readPos;
    if (m_device && m_device->isOpen()) {
        if (m_device->isSequential()) {
            left += m_device->bytesAvailable();
        } else {
            // The size is asked for once: for a file it is a system call, and counts and
            // strings check against it all the time.
            if (m_deviceSize < 0)
                m_deviceSize = m_device->size();
            left += qMax<qint64>(0, m_deviceSize - m_device->pos());
        }
    }
    return left;
}

// Called before memory is allocated for a length taken from the data, so a damaged length is
// refused instead of causing a huge allocation.
void CArchive::CheckLength(qint64 bytes, const char* what) const
{
    if (bytes < 0 || bytes > BytesLeft())
        throw CArchiveException(CArchiveException::badLength,
                                QStringLiteral("%1 of %2 bytes is longer than the %3 bytes left")
                                    .arg(QLatin1String(what))
                                    .arg(bytes)
                                    .arg(BytesLeft()));
}

// ---- raw bytes

void CArchive::Write(const void* data, qint64 size)
{
    RequireMode(store);
    if (size <= 0)
        return;
    m_buffer.append(static_cast<const char*>(data), size);
    if (m_buffer.size() >= kChunk)
        Flush();
}

// Hands the whole buffer to the device, going on after partial writes until nothing is left.
void CArchive::Flush()
{
    if (m_mode != store || m_buffer.isEmpty())
        return;
    if (!m_device)
        throw CArchiveException(CArchiveException::writeFault, "no device to write to");
    const char* p = m_buffer.constData();
    qint64 left = m_buffer.size();
    while (left > 0) {
        qint64 n = m_device->write(p, left);
        if (n <= 0) {
            // Emptied before the throw, so the destructor does not try to write the same bytes
            // again.
            m_buffer.clear();
            throw CArchiveException(CArchiveException::writeFault,
                                    QStringLiteral("write failed: %1").arg(m_device->errorString()));
        }
        p += n;
        left -= n;
    }
    m_buffer.clear();
}

void CArchive::Fill(qint64 need)
{
    // Makes at least `need` bytes available in the read-ahead buffer.
    qint64 have = m_buffer.size() - m_readPos;
    if (have >= need)
        return;
    // Consumed bytes are dropped first, so the buffer holds unread data from its start and does
    // not grow with the length of the file.
    if (m_readPos > 0) {
        m_buffer.remove(0, m_readPos);
        m_readPos = 0;
    }
    while (m_buffer.size() < need) {
        if (!m_device || !m_device->isOpen())
            break;
        qint64 want = qMax(kChunk, need - m_buffer.size());
        qint64 old = m_buffer.size();
        // Room is made for the full request and then cut back to what really arrived. A short read
        // is no error; the loop asks again until need is met or the device gives nothing.
        m_buffer.resize(old + want);
        qint64 n = m_device->read(m_buffer.data() + old, want);
        m_buffer.resize(old + qMax<qint64>(0, n));
        if (n <= 0)
            break;
    }
    if (m_buffer.size() < need)
        throw CArchiveException(CArchiveException::endOfFile,
                                QStringLiteral("unexpected end of data: %1 more bytes needed, %2 left")
                                    .arg(need)
                                    .arg(m_buffer.size()));
}

// Copies size bytes out or throws. When the data ends early, the earlier chunks have already been
// copied, so the target is then partly filled. A size of 0 or less reads nothing.
void CArchive::Read(void* data, qint64 size)
{
    RequireMode(load);
    if (size <= 0)
        return;
    char* out = static_cast<char*>(data);
    // Large reads go through in chunks so a damaged length cannot make the buffer huge.
    while (size > 0) {
        qint64 step = qMin(size, kChunk);
        Fill(step);
        std::memcpy(out, m_buffer.constData() + m_readPos, size_t(step));
        m_readPos += step;
        out += step;
        size -= step;
    }
}

// ---- integers

namespace {
// Fixes the byte order in the stream independently of the machine: uint16_t 0x1234 is written as
// 34 12.
template <class T>
void putLE(CArchive& ar, T v)
{
    uchar b[sizeof(T)];
    qToLittleEndian(v, b);
    ar.Write(b, sizeof(T));
}
template <class T>
T getLE(CArchive& ar)
{
    uchar b[sizeof(T)];
    ar.Read(b, sizeof(T));
    return qFromLittleEndian<T>(b);
}
} // namespace

CArchive& CArchive::operator<<(int8_t v)
{
    Write(&v, 1);
    return *this;
}
CArchive& CArchive::operator<<(uint8_t v)
{
    Write(&v, 1);
    return *this;
}
CArchive& CArchive::operator<<(int16_t v)
{
    putLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(uint16_t v)
{
    putLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(int32_t v)
{
    putLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(uint32_t v)
{
    putLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(int64_t v)
{
    putLE(*this, v);
    return *this;
}
CArchive& CArchive::operator<<(uint64_t v)
{
    putLE(*this, v);
    return *this;
}
// The bit pattern is stored as a 64-bit integer, so the value comes back bit for bit. memcpy
// avoids the undefined behaviour of reading a double through an integer pointer.
CArchive& CArchive::operator<<(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putLE(*this, bits);
    return *this;
}

CArchive& CArchive::operator>>(int8_t& v)
{
    Read(&v, 1);
    return *this;
}
CArchive& CArchive::operator>>(uint8_t& v)
{
    Read(&v, 1);
    return *this;
}
CArchive& CArchive::operator>>(int16_t& v)
{
    v = getLE<int16_t>(*this);
    return *this;
}
CArchive& CArchive::operator>>(uint16_t& v)
{
    v = getLE<uint16_t>(*this);
    return *this;
}
CArchive& CArchive::operator>>(int32_t& v)
{
    v = getLE<int32_t>(*this);
    return *this;
}
CArchive& CArchive::operator>>(uint32_t& v)
{
    v = getLE<uint32_t>(*this);
    return *this;
}
CArchive& CArchive::operator>>(int64_t& v)
{
    v = getLE<int64_t>(*this);
    return *this;
}
CArchive& CArchive::operator>>(uint64_t& v)
{
    v = getLE<uint64_t>(*this);
    return *this;
}
CArchive& CArchive::operator>>(double& v)
{
    uint64_t bits = getLE<uint64_t>(*this);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

// ---- counts

void CArchive::WriteCount(uint32_t count)
{
    // 0xFFFF is reserved as the mark of the long form. 65534 takes two bytes, while 65535 is
    // written as FF FF followed by FF FF 00 00.
    if (count < 0xFFFF) {
        *this << uint16_t(count);
    } else {
        *this << uint16_t(0xFFFF);
        *this << count;
    }
}

uint32_t CArchive::ReadCount(qint64 minElementSize)
{
    uint16_t w = 0;
    *this >> w;
    uint32_t count = w;
    if (w == 0xFFFF)
        *this >> count;
    // Each element needs at least minElementSize bytes, so 1000 elements of 4 bytes are refused
    // when 3000 bytes are left. A minimum of 0 switches the check off.
    if (minElementSize > 0 && qint64(count) * minElementSize > BytesLeft())
        throw CArchiveException(CArchiveException::badLength,
                                QStringLiteral("element count %1 is larger than the %2 bytes left allow")
                                    .arg(count)
                                    .arg(BytesLeft()));
    return count;
}

// ---- strings

CArchive& CArchive::operator<<(const QString& s)
{
    // Unicode mark, then the length in the 1-, 3- or 7-byte form, then UTF-16LE.
    *this << uint8_t(0xFF) << uint16_t(0xFFFE);
    // The length counts UTF-16 units, not bytes. "AB" becomes FF FE FF 02 41 00 42 00. A length of
    // 0xFFFE already takes the 7-byte form, because as a 16-bit length it would read as the
    // Unicode mark.
    const uint32_t n = uint32_t(s.size());
    if (n < 0xFF) {
        *this << uint8_t(n);
    } else if (n < 0xFFFE) {
        *this << uint8_t(0xFF) << uint16_t(n);
    } else {
        *this << uint8_t(0xFF) << uint16_t(0xFFFF) << n;
    }
    QByteArray bytes(qsizetype(n) * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(s.utf16(), n, bytes.data());
    Write(bytes.constData(), bytes.size());
    return *this;
}

QString CArchive::ReadChars(uint32_t length, bool unicode)
{
    // Computed in 64 bits, so that doubling a large 32-bit length cannot wrap round and slip past
    // the check.
    const qint64 bytes = qint64(length) * (unicode ? 2 : 1);
    CheckLength(bytes, unicode ? "a string" : "an 8-bit string");
    QByteArray raw(bytes, Qt::Uninitialized);
    Read(raw.data(), bytes);
    if (unicode) {
        QString s(qsizetype(length), Qt::Uninitialized);
        qFromLittleEndian<char16_t>(raw.constData(), length, s.data());
        return s;
    }
    // 8-bit strings of old files are in the Simplified Chinese system code page.
    return DecodeLegacyText(raw);
}

CArchive& CArchive::operator>>(QString& s)
{
    // Length forms: one byte below 0xFF; else 0xFF and 16 bits below 0xFFFF; else 0xFF 0xFFFF and
    // 32 bits. The Unicode mark (0xFF 0xFFFE) may come first; without it the characters are 8-bit.
    bool unicode = false;
    uint8_t b = 0;
    uint32_t length = 0;
    *this >> b;
    if (b < 0xFF) {
        length = b;
    } else {
        uint16_t w = 0;
        *this >> w;
        // After the mark the length starts over with its one-byte form. 300 characters read as FF,
        // FFFE, FF, 012C: the second FF leads to the 16-bit length.
        if (w == 0xFFFE) {
            unicode = true;
            *this >> b;
            if (b < 0xFF) {
                s = ReadChars(b, unicode);
                return *this;
            }
            *this >> w;
        }
        length = w;
        if (w == 0xFFFF)
            *this >> length;
    }
    s = ReadChars(length, unicode);
    return *this;
}

// ---- date-time and time

CArchive& CArchive::operator<<(const COleDateTime& dt)
{
    return *this << int32_t(dt.m_status) << dt.m_dt;
}

CArchive& CArchive::operator>>(COleDateTime& dt)
{
    int32_t status = 0;
    double value = 0;
    *this >> status >> value;
    // Assigned after both reads, so a failed read leaves dt unchanged.
    dt.m_status = status;
    dt.m_dt = value;
    return *this;
}

CArchive& CArchive::operator<<(const CTime& t)
{
    return *this << kTimeMarker << int64_t(t.m_time);
}

CArchive& CArchive::operator>>(CTime& t)
{
    uint32_t first = 0;
    *this >> first;
    // Two forms are accepted: the marker followed by 64 bits, or a bare 32-bit time. The bare form
    // is sign-extended, so FFFFFFFF becomes -1.
    if (first == kTimeMarker) {
        int64_t v = 0;
        *this >> v;
        t.m_time = v;
    } else {
        t.m_time = int64_t(int32_t(first));
    }
    return *this;
}

// ---- object references

void CArchive::WriteTag(uint32_t value, bool isClass)
{
    if (value > kMaxIndex)
        throw CArchiveException(CArchiveException::generic, "too many objects in one archive");
    // Index 5 is written as 0005 for an object and 8005 for a class. 0x7FFF cannot use the short
    // form: it is the escape itself, and with the class bit it would become FFFF, the new-class
    // tag.
    if (value < kBigObjectTag) {
        *this << uint16_t(isClass ? (kClassTag | value) : value);
    } else {
        *this << kBigObjectTag << uint32_t(isClass ? (kBigClassTag | value) : value);
    }
}

void CArchive::WriteObject(const CObject* obj)
{
    RequireMode(store);
    if (!obj) {
        *this << kNullTag;
        return;
    }
    // Objects are recognised by address, so a stored object must stay alive until storing ends.
    // Another object created at a freed address would be written as a reference to the old one.
    auto known = m_storeIndex.constFind(obj);
    if (known != m_storeIndex.constEnd()) {
        WriteTag(known.value(), false);
        return;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    if (!cls->m_pfnCreateObject)
        throw CArchiveException(CArchiveException::badClass,
                                QStringLiteral("class %1 cannot be stored: it has no factory")
                                    .arg(QLatin1String(cls->m_lpszClassName)));
    auto knownClass = m_storeIndex.constFind(cls);
    if (knownClass != m_storeIndex.constEnd()) {
        WriteTag(knownClass.value(), true);
    } else {
        const QByteArray name(cls->m_lpszClassName);
        *this << kNewClassTag << uint16_t(cls->m_wSchema) << uint16_t(name.size());
        Write(name.constData(), name.size());
        // The class takes its number before the object does. In a fresh stream the first class is
        // 1 and its object 2, which is how ReadNewClass and ReadObjectImpl count as well.
        m_storeIndex.insert(cls, m_nextIndex++);
    }
    // Entered before Serialize, so an object that points back to this one, such as a child to its
    // parent, writes a reference instead of recursing without end.
    m_storeIndex.insert(obj, m_nextIndex++);
    const_cast<CObject*>(obj)->Serialize(*this);
}

// Reads the record of a class met for the first time and gives it the next index. The order of the
// fields matches WriteObject: schema, name length, name.
const CRuntimeClass* CArchive::ReadNewClass()
{
    uint16_t schema = 0, nameLength = 0;
    *this >> schema >> nameLength;
    if (nameLength == 0 || nameLength > kMaxClassNameLength)
        throw CArchiveException(CArchiveException::badClass,
                                QStringLiteral("class name of %1 bytes in a class record").arg(nameLength));
    CheckLength(nameLength, "a class name");
    QByteArray name(nameLength, Qt::Uninitialized);
    Read(name.data(), nameLength);
    // Checked before the name is looked up or put into an error message.
    for (char c : name) {
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            throw CArchiveException(CArchiveException::badClass, "class name is not plain ASCII");
    }
    const CRuntimeClass* cls = ClassRegistry::Find(QString::fromLatin1(name));
    if (!cls)
        throw CArchiveException(CArchiveException::badClass,
                                QStringLiteral("unknown class \"%1\"").arg(QString::fromLatin1(name)));
    // The schema must match exactly; neither older nor newer layouts are accepted here.
    if (uint16_t(cls->m_wSchema) != schema)
        throw CArchiveException(CArchiveException::badSchema,
                                QStringLiteral("class %1 has schema %2; this program reads schema %3")
                                    .arg(QString::fromLatin1(name))
                                    .arg(schema)
                                    .arg(uint16_t(cls->m_wSchema)));
    if (m_loadClasses.size() > kMaxIndex)
        throw CArchiveException(CArchiveException::badIndex, "too many objects in one archive");
    // The three vectors grow together, so one index is valid in all of them.
    m_loadClasses.push_back(cls);
    m_loadObjects.push_back(nullptr);
    m_loadState.push_back(slotClass);
    return cls;
}

// The object returned stays with the archive until an owner claims it, and is deleted with the
// archive otherwise.
CObject* CArchive::ReadObject(const CRuntimeClass* expected)
{
    return ReadObjectImpl(expected, false);
}

// Marks the object as owned, so the archive no longer deletes it and the caller has to.
CObject* CArchive::ReadOwnedObject(const CRuntimeClass* expected)
{
    return ReadObjectImpl(expected, true);
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* expected, bool owning)
{
    RequireMode(load);
    expected = orAny(expected);
    auto expectedName = [expected] { return QString::fromLatin1(expected->m_lpszClassName); };

    uint16_t tag = 0;
    *this >> tag;
    if (tag == kNullTag)
        return nullptr;

    const CRuntimeClass* cls = nullptr;
    uint32_t index = 0;
    bool isClass = false;
    if (tag == kNewClassTag) {
        cls = ReadNewClass();
    } else {
        if (tag == kBigObjectTag) {
            uint32_t v = 0;
            *this >> v;
            isClass = (v & kBigClassTag) != 0;
            index = v & ~kBigClassTag;
        } else {
            isClass = (tag & kClassTag) != 0;
            index = tag & ~kClassTag;
        }
        // The index must name something already read, and its kind must agree with the tag. Index
        // 0 is refused separately because null has its own tag.
        if (index == 0 || index >= m_loadState.size() || (m_loadState[index] == slotClass) != isClass)
            throw CArchiveException(CArchiveException::badIndex,
                                    QStringLiteral("reference to %1 number %2, which was never read")
                                        .arg(isClass ? QStringLiteral("class") : QStringLiteral("object"))
                                        .arg(index));
        if (isClass) {
            cls = m_loadClasses[index];
        } else {
            // A back reference: no fields follow.
            CObject* obj = m_loadObjects[index];
            // The object may still be loading here, as when a child refers to its parent, so its
            // fields may be incomplete.
            if (!obj->IsKindOf(expected))
                throw CArchiveException(
                    CArchiveException::badClass,
                    QStringLiteral("object of class %1 where a %2 is expected")
                        .arg(QLatin1String(obj->GetRuntimeClass()->m_lpszClassName), expectedName()));
            if (owning) {
                // Two owners would delete the object twice. An object still being loaded is
                // refused too, so it cannot become owned from within its own fields.
                if (m_loadState[index] != slotUnclaimed)
                    throw CArchiveException(CArchiveException::ownedTwice,
                                            QStringLiteral("object number %1 (%2) is claimed by two owners")
                                                .arg(index)
                                                .arg(QLatin1String(obj->GetRuntimeClass()->m_lpszClassName)));
                m_loadState[index] = slotOwned;
            }
            return obj;
        }
    }

    // A new object of class `cls`; its fields follow.
    if (!cls->IsDerivedFrom(expected))
        throw CArchiveException(CArchiveException::badClass,
                                QStringLiteral("object of class %1 where a %2 is expected")
                                    .arg(QLatin1String(cls->m_lpszClassName), expectedName()));
    if (!cls->m_pfnCreateObject)
        throw CArchiveException(
            CArchiveException::badClass,
            QStringLiteral("class %1 cannot be created").arg(QLatin1String(cls->m_lpszClassName)));
    if (m_depth >= kMaxDepth)
        throw CArchiveException(CArchiveException::generic, "objects are nested too deeply");
    if (m_loadState.size() > kMaxIndex)
        throw CArchiveException(CArchiveException::badIndex, "too many objects in one archive");

    // The slot is taken before Serialize runs, because objects nested inside must get the numbers
    // after this one, just as they did when stored.
    m_loadClasses.push_back(nullptr);
    m_loadObjects.push_back(nullptr);
    m_loadState.push_back(slotInProgress);
    const size_t slot = m_loadState.size() - 1;
    CObject* obj = cls->CreateObject();
    if (!obj)
        throw CArchiveException(
            CArchiveException::badClass,
            QStringLiteral("class %1 cannot be created").arg(QLatin1String(cls->m_lpszClassName)));
    m_loadObjects[slot] = obj; // from here on the archive deletes it if the load fails

    ++m_depth;
    try {
        obj->Serialize(*this);
    } catch (...) {
        // The depth is restored, but the slot stays in progress, and that state makes Abort delete
        // the half-read object.
        --m_depth;
        throw;
    }
    --m_depth;
    // Ownership is recorded only after a complete read. Until then a failure leaves the object to
    // the archive, even for an owning read.
    m_loadState[slot] = owning ? slotOwned : slotUnclaimed;
    return obj;
}

// Deletes the objects still belonging to the archive and resets the load tables to the null entry.
// A second call finds nothing to delete. When storing the tables are empty, so nothing happens.
void CArchive::Abort()
{
    // Objects that no owner claimed (or whose reading failed) belong to the archive.
    // Owned objects are deleted by their owners, which also delete what they claimed.
    for (size_t i = 0; i < m_loadObjects.size(); ++i) {
        if (m_loadObjects[i] && (m_loadState[i] == slotInProgress || m_loadState[i] == slotUnclaimed)) {
            CObject* obj = m_loadObjects[i];
            // Cleared before the delete, so the table holds no pointer to an object whose
            // destructor is running.
            m_loadObjects[i] = nullptr;
            delete obj;
        }
    }
    if (m_mode == load) {
        m_loadClasses.assign(1, nullptr);
        m_loadObjects.assign(1, nullptr);
        m_loadState.assign(1, slotClass);
    }
}
