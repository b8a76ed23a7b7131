#pragma once

#include <QImage>
#include <QString>
#include <functional>

class CLedCardBuffer;

// The border block of card data: the border's colour code, speed, mode and direction,
// then four strips (top, right, bottom, left), each as its width and height bytes and
// its packed pixels. The strips are one tile turned by 0, 90, 180 and 270 degrees
// clockwise. Built-in tiles are PNG resources (":/borders/<bitmap id>.png", 32 pixels
// wide and as high as the border is thick); a custom border scales a picture file.
class CLedBorderFrame
{
public:
    // What the block says besides its strips, and how its strips are packed.
    struct Settings
    {
        int colorCode = 0; // card colour code of the border colour
        int speed = 0;
        int mode = 0;
        int direction = 0;
        int colorMode = 0;
        int colorSwap = 0;
        int align = 16;
        int series = 2;
    };

    // The built-in tile with this bitmap id, or a null image when there is none.
    static QImage Tile(int bitmapId);
    // The image turned clockwise by quarterTurns quarter turns.
    static QImage Turned(const QImage& image, int quarterTurns);

    // The block for a built-in tile: strips of length x thickness (top, bottom) and
    // thickness x length (right, left), packed as decoded images.
    static void WriteBuiltin(CLedCardBuffer& buf, const QImage& tile, int length, int thickness,
                             const Settings& settings);
    // The picture of a custom border, for the preview and the compile alike: a regular file
    // decoded by the bounded picture decoder (whatever its name says); null, with the reason
    // in `error`, when it cannot be read or is refused. `stop` ends a decode under way.
    static QImage LoadCustomPicture(const QString& path, QString* error = nullptr,
                                    const std::function<bool()>& stop = {});
    // The block for a custom picture scaled to 32 x thickness (turned for the sides). A
    // picture that cannot be loaded (or is refused) gives dark strips of the same sizes.
    static void WriteCustom(CLedCardBuffer& buf, const QString& picturePath, int thickness,
                            const Settings& settings);
};
