#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <vector>

// A GIF file as giflib reads it: screen size, loop extension, and every frame with its colour map,
// indices and delay.
struct GifDecoded
{
    struct Frame
    {
        int width = 0;
        int height = 0;
        int bits = 0;               // local colour table size field + 1
        std::vector<QRgb> colorMap; // 2^bits entries
        std::vector<uint8_t> indices;
        int delay = -1;
        int disposal = -1;

        // The frame's pixels as colours, rows top to bottom.
        std::vector<QRgb> Pixels() const;
    };

    bool ok = false;
    int width = 0;
    int height = 0;
    bool loopsForever = false;
    std::vector<Frame> frames;

    static GifDecoded FromFile(const QString& path);
};

// Encodes indices with giflib as one image with a local colour table of 2^bits entries and returns
// the whole file image; dataOffset receives the offset of the LZW minimum code size byte.
QByteArray GiflibEncode(const std::vector<uint8_t>& indices, int width, int height, int bits,
                        size_t* dataOffset);
