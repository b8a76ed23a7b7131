#pragma once

#include <QByteArray>
#include <QtEndian>
#include <initializer_list>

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
