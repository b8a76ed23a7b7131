#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

class CLedCardBuffer;

// Colour modes of packed card pixels.
enum : int
{
    COLOR_MODE_SINGLE = 0,
    COLOR_MODE_DOUBLE = 1
};

// Turns rendered pixels into the card's bit planes: one plane (single colour) or a red
// and a green plane (double colour), eight pixels a byte, leftmost pixel in the top bit,
// a lit LED as a 0 bit. Each row is padded to the card's words: x mod a dark pixels before
// the content and enough after it to end on a word.
class CLedPixelPacker
{
public:
    // Where the pixels come from; the sources differ in the byte order of single-colour
    // data on series 1 and 2 and in how a pixel outside the source is read.
    enum Source
    {
        SourceBitmap, // a rendered frame (text, picture, animation, dynamic areas)
        SourceDc,     // a drawing surface (clock, date, count-down, sensor areas)
        SourceBorder, // a border strip drawn from a custom picture
        SourceImage   // a decoded image (the built-in border tiles)
    };

    // Appends rows x width pixels of the image (read from its column 0 and row 0) for an
    // area at card x with alignment a. Colour modes other than single and double append
    // nothing; so does a non-positive size.
    static void Pack(Source source, const QImage& image, CLedCardBuffer& buf, int x, int width, int rows,
                     int colorMode, int colorSwap, int align, int series);

    // Eight 2-bit pixel codes (code k in bits 2k, 2k+1) to a red byte (low) and a
    // green byte (high), every bit inverted so that a lit LED is a 0 bit.
    static uint16_t SplitPlanes(uint16_t codes);

    // Number of bytes Pack appends.
    static qsizetype PackedSize(int x, int width, int rows, int colorMode, int align);

    // What a screen lights for a rendered image, each pixel read as Pack reads it and shown in the
    // LED colour of its code (black, red, green or yellow). A single-colour screen lights its red
    // LEDs alone: green stays dark and yellow lights red. The previews draw this image, so that
    // they show the pixels the card receives. The result is 32-bit RGB, or of the image's own
    // layout when that is one of the 16-bit layouts Pack reads.
    static QImage LitImage(const QImage& image, bool singleColour);
    // The same in place, over the part of rect inside a 32-bit image.
    static void LightImage(QImage& image, const QRect& rect, bool singleColour);
    // The lit pixels of src written into target of dst, src's top left at target's, clipped to
    // target and dst, in one pass: the pixels that copying src there and lighting the copy gives.
    // Both must be 32-bit RGB or ARGB; false, and nothing written, for other layouts.
    static bool LightInto(const QImage& src, QImage& dst, const QRect& target, bool singleColour);

    // The 2-bit code of a colour: bit 0 red, bit 1 green, each on from 128 up; with swap
    // (double colour, "G+R" screens) red and green trade places.
    static int PixelCode(QRgb rgb, bool swap)
    {
        const int code = int((rgb >> 23) & 1) | int((rgb >> 14) & 2);
        return swap ? (((code & 1) << 1) | (code >> 1)) : code;
    }
};
