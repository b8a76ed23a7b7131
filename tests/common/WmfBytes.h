#pragma once

#include <QByteArray>
#include <QtEndian>
#include <initializer_list>

namespace wmfbytes {

inline void Word(QByteArray& to, quint16 w)
{
    to.append(char(w & 0xFF));
    to.append(char(w >> 8));
}

inline void Dword(QByteArray& to, quint32 d)
{
    Word(to, quint16(d & 0xFFFF));
    Word(to, quint16(d >> 16));
}

// The 22-byte placeable header: bounding box 0,0-40,20 at 96 units per inch.
inline QByteArray Placeable()
{
    QByteArray p;
    Word(p, 0xCDD7);
    Word(p, 0x9AC6);
    for (quint16 w : {0, 0, 0, 40, 20, 96, 0, 0})
        Word(p, w);
    quint16 sum = 0;
    for (int i = 0; i < p.size(); i += 2)
        sum ^= qFromLittleEndian<quint16>(p.constData() + i);
    Word(p, sum);
    return p;
}

// The 18-byte metafile header for `records` (whole words), claiming `largestRecord` words.
inline QByteArray Header(const QByteArray& records, quint32 largestRecord, quint16 objects = 0)
{
    QByteArray h;
    Word(h, 1);      // memory metafile
    Word(h, 9);      // header words
    Word(h, 0x0300); // version
    Dword(h, 9 + quint32(records.size() / 2));
    Word(h, objects);
    Dword(h, largestRecord);
    Word(h, 0); // members
    return h;
}

inline QByteArray Record(quint16 function, const QByteArray& params)
{
    QByteArray r;
    Dword(r, 3 + quint32(params.size() / 2));
    Word(r, function);
    return r + params;
}

inline QByteArray Words(std::initializer_list<quint16> words)
{
    QByteArray out;
    for (quint16 w : words)
        Word(out, w);
    return out;
}

} // namespace wmfbytes

// A small Windows metafile written word by word: a 40 x 20 window, no pen, the left half
// filled red and the right half blue. With `placeable` it starts with the 22-byte
// placeable header (bounding box 0,0-40,20 at 96 units per inch), as .wmf files do; RTF
// pictures hold the metafile without it.
inline QByteArray TwoColourWmf(bool placeable)
{
    QByteArray records;
    auto word = [](QByteArray& to, quint16 w) {
        to.append(char(w & 0xFF));
        to.append(char(w >> 8));
    };
    auto record = [&](quint16 function, std::initializer_list<quint16> params) {
        const quint32 size = 3 + quint32(params.size());
        word(records, quint16(size & 0xFFFF));
        word(records, quint16(size >> 16));
        word(records, function);
        for (quint16 p : params)
            word(records, p);
    };
    record(0x020B, {0, 0});                 // SETWINDOWORG y, x
    record(0x020C, {20, 40});               // SETWINDOWEXT height, width
    record(0x02FA, {5, 0, 0, 0, 0});        // CREATEPENINDIRECT null pen -> object 0
    record(0x012D, {0});                    // SELECTOBJECT 0
    record(0x02FC, {0, 0x00FF, 0x0000, 0}); // CREATEBRUSHINDIRECT solid red -> object 1
    record(0x012D, {1});                    // SELECTOBJECT 1
    record(0x041B, {20, 20, 0, 0});         // RECTANGLE bottom, right, top, left
    record(0x01F0, {1});                    // DELETEOBJECT 1
    record(0x02FC, {0, 0x0000, 0x00FF, 0}); // CREATEBRUSHINDIRECT solid blue -> object 1
    record(0x012D, {1});                    // SELECTOBJECT 1
    record(0x041B, {20, 40, 0, 20});        // RECTANGLE
    record(0x0000, {});                     // EOF

    QByteArray header;
    const quint32 totalWords = 9 + quint32(records.size() / 2);
    word(header, 1);      // memory metafile
    word(header, 9);      // header words
    word(header, 0x0300); // version
    word(header, quint16(totalWords & 0xFFFF));
    word(header, quint16(totalWords >> 16));
    word(header, 2); // objects
    word(header, 8); // largest record, words
    word(header, 0);
    word(header, 0); // members

    QByteArray out;
    if (placeable) {
        QByteArray p;
        word(p, 0xCDD7);
        word(p, 0x9AC6);
        for (quint16 w : {0, 0, 0, 40, 20, 96, 0, 0})
            word(p, w);
        quint16 sum = 0;
        for (int i = 0; i < p.size(); i += 2)
            sum ^= qFromLittleEndian<quint16>(p.constData() + i);
        word(p, sum);
        out = p;
    }
    return out + header + records;
}

// A placeable metafile of a 40 x 20 window that stretches an 8-bit run-length bitmap over it.
// The bitmap declares `width` x `height` pixels, two colours (red, blue); its data are `runs`
// (pairs of count and colour index, with 0,0 ending a line and 0,1 the bitmap).
inline QByteArray RleBitmapWmf(qint32 width, qint32 height, const QByteArray& runs)
{
    using namespace wmfbytes;
    QByteArray dib;
    Dword(dib, 40); // BITMAPINFOHEADER
    Dword(dib, quint32(width));
    Dword(dib, quint32(height));
    Word(dib, 1);                     // planes
    Word(dib, 8);                     // bits per pixel
    Dword(dib, 1);                    // BI_RLE8
    Dword(dib, quint32(runs.size())); // image bytes
    Dword(dib, 0);
    Dword(dib, 0);
    Dword(dib, 2); // colours used
    Dword(dib, 0);
    Dword(dib, 0x00FF0000); // red (blue, green, red, 0)
    Dword(dib, 0x000000FF); // blue
    dib += runs;
    if (dib.size() % 2)
        dib.append('\0');
    QByteArray stretch;
    Dword(stretch, 0x00CC0020);                          // SRCCOPY
    Word(stretch, 0);                                    // colours are RGB
    for (qint32 v : {height, width, 0, 0, 20, 40, 0, 0}) // source h, w, y, x; destination h, w, y, x
        Word(stretch, quint16(v));
    const QByteArray records = Record(0x020B, Words({0, 0})) + Record(0x020C, Words({20, 40})) +
                               Record(0x0F43, stretch + dib) + Record(0x0000, {});
    return Placeable() + Header(records, quint32(records.size() / 2)) + records;
}

// 58 bytes: a placeable metafile whose header claims a largest record of 230 million words.
inline QByteArray HugeLargestRecordWmf()
{
    using namespace wmfbytes;
    const QByteArray records =
        Record(0x020C, Words({20, 40})) + Record(0x0103, Words({1})); // window, map mode
    return Placeable() + Header(records, 230000000u) + records;
}
