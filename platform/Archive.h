#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

class CObject;
class QIODevice;
struct CRuntimeClass;
class COleDateTime;
class CTime;

// Raised by every archive read or write that cannot complete.
class CArchiveException : public std::runtime_error
{
public:
    enum Cause
    {
        endOfFile,  // the data ended before a value was complete
        badSchema,  // a class's stored schema differs from the program's
        badClass,   // unknown class, or an object of the wrong kind for its field
        badIndex,   // a back reference to an object or class never read
        badLength,  // a count or length larger than the bytes left
        ownedTwice, // an object claimed by two owners
        writeFault, // the device refused a write
        generic
    };
    CArchiveException(Cause cause, const QString& what);
    Cause m_cause;
};

// long long and unsigned long long where they are not the fixed-width 64-bit types.
template <class T>
concept ArchiveLongLong = (std::is_same_v<T, long long> ||
                           std::is_same_v<T, unsigned long long>)&&!std::is_same_v<T, int64_t> &&
                          !std::is_same_v<T, uint64_t>;

// Reader and writer of the project archive encoding: little-endian integers,
// 0xFFFF-escaped counts, strings with the Unicode mark, legacy 8-bit strings
// (GB18030), object references with joint class and object numbering, back
// references and the 0x7FFF big tag, date-time and time values.
//
// Loading keeps track of ownership: ReadOwnedObject hands an object to exactly
// one owner; ReadObject gives a non-owning reference. Objects created while
// loading that no owner claimed are deleted by the archive's destructor (or
// Abort), so a failed load leaks nothing; owners delete what they claimed.
// A non-owning reference is only safe to keep when some owner also claims the
// object during the same load (a reference read before the owning list is fine);
// otherwise the object is gone with the archive.
class CArchive
{
public:
    enum Mode
    {
        load,
        store
    };

    CArchive(QIODevice* device, Mode mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // Bytes not yet read (loading). Counts and lengths are checked against it. The size of
    // a random-access device is taken once, when the archive is made (or, for a device
    // opened later, at the first read): the device must not grow or shrink while loading.
    qint64 BytesLeft() const;

    // Raw bytes.
    void Write(const void* data, qint64 size);
    void Read(void* data, qint64 size); // throws endOfFile unless all bytes arrive

    CArchive& operator<<(int8_t v);
    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(int16_t v);
    CArchive& operator<<(uint16_t v);
    CArchive& operator<<(int32_t v);
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(int64_t v);
    CArchive& operator<<(uint64_t v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const QString& s); // always with the Unicode mark
    CArchive& operator<<(const COleDateTime& dt);
    CArchive& operator<<(const CTime& t);

    CArchive& operator>>(int8_t& v);
    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(uint16_t& v);
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(int64_t& v);
    CArchive& operator>>(uint64_t& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(QString& s); // with or without the Unicode mark
    CArchive& operator>>(COleDateTime& dt);
    CArchive& operator>>(CTime& t);

    // qint64/quint64 are long long, a type distinct from int64_t on LP64: forward them.
    template <ArchiveLongLong T>
    CArchive& operator<<(T v)
    {
        return *this << std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>(v);
    }
    template <ArchiveLongLong T>
    CArchive& operator>>(T& v)
    {
        std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t> w = 0;
        *this >> w;
        v = T(w);
        return *this;
    }

    // Element counts (16 bits, 0xFFFF escape to 32 bits).
    void WriteCount(uint32_t count);
    // Reads a count; throws badLength when count * minElementSize exceeds the bytes left.
    uint32_t ReadCount(qint64 minElementSize = 2);

    // Object references. Writing null writes the null tag.
    void WriteObject(const CObject* obj);
    // Non-owning reference; the object must be of kind `expected` (or null). Throws badClass otherwise.
    CObject* ReadObject(const CRuntimeClass* expected);
    // Owning reference: the caller becomes the object's one owner. A second claim throws ownedTwice.
    // Null is returned for the null tag.
    CObject* ReadOwnedObject(const CRuntimeClass* expected);

    // Typed forms: the expected kind is T's run-time class (KORV_DECLARE_RUNTIME gives GetThisClass).
    template <class T>
    T* ReadObjectAs()
    {
        return static_cast<T*>(ReadObject(T::GetThisClass()));
    }
    template <class T>
    T* ReadOwnedObjectAs()
    {
        return static_cast<T*>(ReadOwnedObject(T::GetThisClass()));
    }

    // Flushes buffered output to the device; throws writeFault on failure.
    void Flush();
    // Deletes the objects created by loading that nobody claimed (also done by the destructor).
    void Abort();

private:
    CObject* ReadObjectImpl(const CRuntimeClass* expected, bool owning);
    const CRuntimeClass* ReadNewClass();
    void WriteTag(uint32_t value, bool isClass);
    void Fill(qint64 need);
    void RequireMode(Mode mode) const;
    void CheckLength(qint64 bytes, const char* what) const;
    QString ReadChars(uint32_t length, bool unicode);

    QIODevice* m_device;
    Mode m_mode;
    QByteArray m_buffer; // pending output, or input read ahead
    qint64 m_readPos = 0;
    mutable qint64 m_deviceSize = -1; // loading from a random-access device: its size, taken once
    // Loading: index -> class or object, numbered jointly from 1.
    std::vector<const CRuntimeClass*> m_loadClasses; // by index, null for object slots
    std::vector<CObject*> m_loadObjects;             // by index, null for class slots
    std::vector<int> m_loadState; // per index: object state (in progress, unclaimed, owned)
    int m_depth = 0;              // nesting of objects being read
    // Storing: class or object -> index.
    QHash<const void*, uint32_t> m_storeIndex;
    uint32_t m_nextIndex = 1;
};
