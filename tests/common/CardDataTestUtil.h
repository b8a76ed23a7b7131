/*
 * Turns short text into bytes and images and back, so that card data tests can state input and
 * expected output readably.
 */
#pragma once

#include "carddata/LedCardBuffer.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <initializer_list>

// "7F FF 01" -> bytes.
inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Bytes -> "7F FF 01", for readable failures.
inline QString HexOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

inline QString HexOf(const CLedCardBuffer& buf)
{
    return HexOf(buf.Data());
}

// An image from rows of '.' (black), 'R', 'G' and 'Y' (red, green, yellow).
inline QImage Pixels(std::initializer_list<const char*> rows)
{
    // The longest row sets the width and shorter rows stay black to the right: {"R", ".GY"} gives
    // a 3x2 image with red at (0,0), green at (1,1) and yellow at (2,1).
    int width = 0;
    for (const char* r : rows)
        width = std::max(width, int(qstrlen(r)));
    QImage image(width, int(rows.size()), QImage::Format_RGB32);
    image.fill(Qt::black);
    int y = 0;
    for (const char* r : rows) {
        for (int x = 0; r[x]; ++x) {
            switch (r[x]) {
            case 'R': image.setPixel(x, y, qRgb(255, 0, 0)); break;
            case 'G': image.setPixel(x, y, qRgb(0, 255, 0)); break;
            case 'Y': image.setPixel(x, y, qRgb(255, 255, 0)); break;
            // Any other character, '.' included, keeps the black fill.
            default: break;
            }
        }
        ++y;
    }
    return image;
}
