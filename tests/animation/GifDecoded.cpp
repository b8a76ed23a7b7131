/*
 * Reads and writes GIF data through giflib for the animation tests. FromFile slurps a whole file
 * and copies what it needs into plain vectors before closing the handle, so the result outlives
 * giflib's memory. A failed open or slurp returns early with ok still false. In the other
 * direction, GiflibEncode builds a one-image file in memory, with WriteToArray as its output
 * callback.
 */
#include "GifDecoded.h"

#include <cstring>
#include <gif_lib.h>

std::vector<QRgb> GifDecoded::Frame::Pixels() const
{
    std::vector<QRgb> px;
    px.reserve(indices.size());
    // An index past the map yields 0xDEADBEEF: with 4 colours, index 5 gives the marker instead of
    // an out-of-bounds read.
    for (uint8_t i : indices)
        px.push_back(i < colorMap.size() ? colorMap[i] : 0xDEADBEEF);
    return px;
}

GifDecoded GifDecoded::FromFile(const QString& path)
{
    GifDecoded out;
    int err = 0;
    GifFileType* gif = DGifOpenFileName(path.toLocal8Bit().constData(), &err);
    if (!gif)
        return out;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &err);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        Frame f;
        f.width = img.ImageDesc.Width;
        f.height = img.ImageDesc.Height;
        // Local tables alone are read, so a frame that relies on the global one keeps bits 0 and
        // an empty map.
        if (const ColorMapObject* map = img.ImageDesc.ColorMap) {
            f.bits = map->BitsPerPixel;
            for (int c = 0; c < map->ColorCount; ++c)
                f.colorMap.push_back(qRgb(map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue));
        }
        f.indices.assign(img.RasterBits, img.RasterBits + size_t(f.width) * size_t(f.height));
        GraphicsControlBlock gcb;
        // Without a graphics control block, delay and disposal stay -1, distinct from a stored 0.
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
            f.delay = gcb.DelayTime;
            f.disposal = gcb.DisposalMode;
        }
        // Looks at neighbouring pairs: the application block, then its data 1, 0, 0, where the
        // last two bytes are a loop count of 0, meaning endless.
        for (int e = 0; e + 1 < img.ExtensionBlockCount; ++e) {
            const ExtensionBlock& app = img.ExtensionBlocks[e];
            const ExtensionBlock& sub = img.ExtensionBlocks[e + 1];
            if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
                std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && sub.ByteCount == 3 && sub.Bytes[0] == 1 &&
                sub.Bytes[1] == 0 && sub.Bytes[2] == 0)
                out.loopsForever = true;
        }
        out.frames.push_back(std::move(f));
    }
    DGifCloseFile(gif, &err);
    out.ok = true;
    return out;
}

namespace {

int WriteToArray(GifFileType* gif, const GifByteType* data, int len)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), len);
    return len;
}

} // namespace

QByteArray GiflibEncode(const std::vector<uint8_t>& indices, int width, int height, int bits,
                        size_t* dataOffset)
{
    QByteArray out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteToArray, &err);
    if (!gif)
        return {};
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    EGifPutScreenDesc(gif, width, height, bits, 0, nullptr);
    EGifPutImageDesc(gif, 0, 0, width, height, false, map);
    // EGifPutLine takes a non-const buffer, hence the copy.
    std::vector<uint8_t> pixels = indices;
    EGifPutLine(gif, pixels.data(), int(pixels.size()));
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    // Screen descriptor (13 bytes), image descriptor (10), local colour table, then the code size.
    if (dataOffset)
        *dataOffset = size_t(13 + 10 + 3 * (1 << bits));
    return out;
}
