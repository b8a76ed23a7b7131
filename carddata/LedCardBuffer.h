#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// A growing byte buffer for card data with a hard limit and the state of the compile
// that writes into it. Writers append at the end; a write that would pass the limit
// writes nothing and fails the buffer with status 7 (data too large), so card data
// never overrun whatever will carry them. A writer that refuses its input fails the
// buffer with its own status and a text that names the cause; the compile stops at
// the first failure.
class CLedCardBuffer
{
public:
    // Size of a command's payload buffer; every compile buffer is capped at it.
    static constexpr qsizetype kPayloadSize = 7340032;

    // Compile states carried by Status() (the command status codes of the card commands).
    static constexpr int kStatusDataTooLarge = 7;   // the data pass the card memory or the buffer
    static constexpr int kStatusAreaTooSmall = 26;  // an area cannot hold one character cell
    static constexpr int kStatusTooManyFrames = 27; // more pages or frames than a count can carry
    static constexpr int kStatusNoCardData = 28;    // an area of a kind that cannot be sent yet
    static constexpr int kStatusCancelled = 29;     // the compile was stopped on request
    static constexpr int kStatusBadScreen = 30;     // a screen's size or colour type no card has

    explicit CLedCardBuffer(qsizetype limit = kPayloadSize);

    qsizetype Size() const { return m_data.size(); }
    qsizetype Limit() const { return m_limit; }
    void SetLimit(qsizetype limit);
    const QByteArray& Data() const { return m_data; }
    uint8_t At(qsizetype pos) const { return uint8_t(m_data.at(pos)); }
    void Clear();

    // Appends; false (and nothing appended) when the buffer has failed or the limit would be passed.
    bool PutU8(int v);
    bool PutU16(int v);      // little-endian, low 16 bits
    bool PutU32(uint32_t v); // little-endian
    bool PutBytes(const void* data, qsizetype size);
    // Appends size zero bytes and returns where they start, or null on failure.
    uint8_t* Grow(qsizetype size);

    // Overwrites bytes already written (no effect outside the written range).
    void PatchU8(qsizetype pos, int v);
    void PatchU16(qsizetype pos, int v);
    void PatchU32(qsizetype pos, uint32_t v);

    bool Failed() const { return m_failed; }
    int Status() const { return m_status; }
    const QString& StatusText() const { return m_statusText; }
    // Marks the compile as failed; the first failure is kept.
    void Fail(int status, const QString& text = QString());
    // Problems that did not stop the compile (a content file that could not be read and is
    // sent blank), for the command's status and log.
    void AddWarning(const QString& text) { m_warnings.append(text); }
    const QStringList& Warnings() const { return m_warnings; }

    // The stop request of the command that compiles into this buffer (any thread may set
    // it). Writers ask CheckCancel between rows, frames and areas; a large write asks too.
    void SetCancelCheck(std::function<bool()> check) { m_cancel = std::move(check); }
    // True when the compile must end: the buffer has failed, or a stop was requested (the
    // buffer then fails with kStatusCancelled).
    bool CheckCancel();

private:
    QByteArray m_data;
    qsizetype m_limit;
    bool m_failed = false;
    int m_status = 0;
    QString m_statusText;
    std::function<bool()> m_cancel;
    QStringList m_warnings;
};
