#pragma once

#include "KNExport.h"
#include "KNIndexedFrame.h"
#include "KNTypes.h"
#include <QString>
#include <vector>

class QImage;
class QIODevice;

// Writes a list of frames as one GIF89a file that loops forever: each frame reduced to at most 256
// colours on its own, with its own colour table and delay.
class KN_INTERNAL CKNGifFile
{
public:
    CKNGifFile() = default;
    CKNGifFile(const CKNGifFile&) = delete;
    CKNGifFile& operator=(const CKNGifFile&) = delete;

    // Appends a frame; the list does not own the bitmap unless Clear(true) is called.
    void AddFrame(QImage* bitmap, uint16_t delay);
    // Writes the file through a temporary file that replaces path only when everything was written.
    // False for an empty path or list, a frame that cannot be read back or whose size does not fit
    // the format's 16-bit fields, or a failed write, flush or close (a full disk); path is then left
    // as it was and no temporary file remains.
    bool Save(const QString& path) const;
    // Empties the list, deleting the bitmaps first when deleteBitmaps is set.
    void Clear(bool deleteBitmaps);

    // Reduces a bitmap to palette indices; false when it has no pixels.
    static bool BitmapToIndexed(const QImage& bitmap, KNIndexedFrame& frame);
    // The bits per pixel for a palette of colorCount colours: 3 to 8.
    static int BitsForColors(int colorCount);

private:
    std::vector<KNFrame> m_aFrames;
};
