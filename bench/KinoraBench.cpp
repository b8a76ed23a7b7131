// Every effect rendered on a 256 x 64 canvas, written as GIF files, and the frames' indices
// compressed by our LZW stage and by giflib. Counters give the time per frame; the goal is an LZW
// stage no slower than giflib's on the same frames.
#include "animation/KNGifFile.h"
#include "animation/KNLzwEncoder.h"
#include "animation/Kinora.h"
#include "platform/ProcessStartUp.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace {

// The giflib benchmark's row buffer holds this many pixels, so a frame from IndexedFrames must not
// be wider than this.
constexpr int kWidth = 256;
constexpr int kHeight = 64;

// The returned struct can be copied freely because its text pointer refers to a string literal,
// which lives as long as the program.
tagKNAnimParam Param(int id)
{
    tagKNAnimParam p;
    // Clears the fields not set below, which would otherwise hold stack garbage.
    std::memset(&p, 0, sizeof(p));
    p.m_pszText = u"LED显示屏 动画 Kinora";
    p.m_nEffectId = id;
    p.m_nAlign = KN_ALIGN_HCENTER | KN_ALIGN_VCENTER;
    p.m_nWidth = kWidth;
    p.m_nHeight = kHeight;
    p.m_clrBack = 0xFF000000;
    p.m_font.m_nSize = 16;
    p.m_font.m_clrText = 0xFFFF0000;
    p.m_wDelay = 5;
    return p;
}

// Takes the frames of one iteration, not the total: the library multiplies by the iterations,
// divides by the time and inverts. With 50 frames and 10 iterations in 2 s, 50 * 10 / 2 is 250
// frames a second, shown as 0.004 s a frame.
benchmark::Counter PerFrame(double frames)
{
    return benchmark::Counter(frames,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The indexed frames of every effect, made once.
const std::vector<KNIndexedFrame>& IndexedFrames()
{
    // The first caller pays for the rendering. Both LZW benchmarks call this before their timed
    // loops, so it stays out of their figures, and both compress identical indices.
    static const std::vector<KNIndexedFrame> frames = [] {
        std::vector<KNIndexedFrame> all;
        for (int id = 1; id <= KN_EFFECT_COUNT; ++id) {
            const tagKNAnimParam p = Param(id);
            tagKNFrame* f = nullptr;
            int n = 0;
            KNToBitmaps(&p, &f, &n);
            for (int i = 0; i < n; ++i) {
                KNIndexedFrame frame;
                // The conversion needs the live bitmap, so the handle is freed only afterwards,
                // and the array holding the handles last of all.
                CKNGifFile::BitmapToIndexed(*KN_BitmapImage(f[i].m_hBitmap), frame);
                all.push_back(std::move(frame));
                KN_FreeBitmap(f[i].m_hBitmap);
            }
            KN_FreePtr(f);
        }
        return all;
    }();
    return frames;
}

// Releasing the bitmaps and the array happens inside the timed loop, so per_frame includes it as
// well as the rendering.
void BM_Render(benchmark::State& state)
{
    const tagKNAnimParam p = Param(int(state.range(0)));
    int frames = 0;
    for (auto _ : state) {
        tagKNFrame* f = nullptr;
        KNToBitmaps(&p, &f, &frames);
        for (int i = 0; i < frames; ++i)
            KN_FreeBitmap(f[i].m_hBitmap);
        KN_FreePtr(f);
    }
    state.counters["frames"] = frames;
    state.counters["per_frame"] = PerFrame(frames);
}

// The writer reports only a status here, so an untimed rendering pass counts the frames first. The
// timed loop then covers everything from the parameters to the finished files.
void BM_WriteGifFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    int frames = 0;
    for (int id = 1; id <= KN_EFFECT_COUNT; ++id) {
        const tagKNAnimParam p = Param(id);
        tagKNFrame* f = nullptr;
        int n = 0;
        KNToBitmaps(&p, &f, &n);
        for (int i = 0; i < n; ++i)
            KN_FreeBitmap(f[i].m_hBitmap);
        KN_FreePtr(f);
        frames += n;
    }
    for (auto _ : state) {
        for (int id = 1; id <= KN_EFFECT_COUNT; ++id) {
            const tagKNAnimParam p = Param(id);
            // Must stay a named variable: utf16() points into its buffer, which has to last
            // through the call. Later iterations reuse the same file names.
            const QString path = dir.filePath(QString("effect%1.gif").arg(id));
            if (KNToGIFFile(&p, reinterpret_cast<const char16_t*>(path.utf16())) != 1)
                state.SkipWithError("GIF not written");
        }
    }
    state.counters["frames"] = frames;
    state.counters["per_frame"] = PerFrame(frames);
}

// Quantising and compressing the rendered frames (the GIF writer's work without the file).
void BM_EncodeFrames(benchmark::State& state)
{
    std::vector<QImage> images;
    for (int id = 1; id <= KN_EFFECT_COUNT; ++id) {
        const tagKNAnimParam p = Param(id);
        tagKNFrame* f = nullptr;
        int n = 0;
        KNToBitmaps(&p, &f, &n);
        for (int i = 0; i < n; ++i) {
            // The vector's QImage shares its pixels by reference count, so it stays usable once
            // the handle is freed.
            images.push_back(*KN_BitmapImage(f[i].m_hBitmap));
            KN_FreeBitmap(f[i].m_hBitmap);
        }
        KN_FreePtr(f);
    }
    std::vector<uint8_t> out;
    CKNLzwEncoder lzw;
    for (auto _ : state) {
        for (const QImage& img : images) {
            KNIndexedFrame frame;
            CKNGifFile::BitmapToIndexed(img, frame);
            // Clearing keeps the capacity, so later frames seldom pay for growing the buffer.
            out.clear();
            lzw.Encode(frame.indices.data(), frame.indices.size(), frame.bits, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["frames"] = double(images.size());
    state.counters["per_frame"] = PerFrame(double(images.size()));
}

void BM_LzwOurs(benchmark::State& state)
{
    const std::vector<KNIndexedFrame>& frames = IndexedFrames();
    std::vector<uint8_t> out;
    out.reserve(1 << 20);
    CKNLzwEncoder lzw;
    for (auto _ : state) {
        // Cleared once a pass rather than once a frame, as in the giflib benchmark.
        out.clear();
        for (const KNIndexedFrame& f : frames)
            lzw.Encode(f.indices.data(), f.indices.size(), f.bits, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frames"] = double(frames.size());
    state.counters["per_frame"] = PerFrame(double(frames.size()));
}

// giflib's write callback: UserData is the first argument given to EGifOpen, and returning the
// full length reports success.
int AppendOutput(GifFileType* gif, const GifByteType* data, int len)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + len);
    return len;
}

// giflib compressing the same indices, each frame with its local colour table, into one file image.
void BM_LzwGiflib(benchmark::State& state)
{
    const std::vector<KNIndexedFrame>& frames = IndexedFrames();
    std::vector<ColorMapObject*> maps;
    for (const KNIndexedFrame& f : frames) {
        // giflib accepts only power-of-two map sizes, hence 1 << bits. With 3 bits that is 8
        // entries, read from palette bytes 0 to 23.
        ColorMapObject* map = GifMakeMapObject(1 << f.bits, nullptr);
        for (int i = 0; i < (1 << f.bits); ++i) {
            map->Colors[i].Red = f.palette[size_t(3 * i)];
            map->Colors[i].Green = f.palette[size_t(3 * i + 1)];
            map->Colors[i].Blue = f.palette[size_t(3 * i + 2)];
        }
        maps.push_back(map);
    }
    std::vector<uint8_t> out;
    out.reserve(1 << 20);
    std::vector<GifPixelType> line(kWidth);
    for (auto _ : state) {
        out.clear();
        int err = 0;
        GifFileType* gif = EGifOpen(&out, AppendOutput, &err);
        EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, nullptr);
        for (size_t k = 0; k < frames.size(); ++k) {
            const KNIndexedFrame& f = frames[k];
            EGifPutImageDesc(gif, 0, 0, f.width, f.height, false, maps[k]);
            for (int y = 0; y < f.height; ++y) {
                // EGifPutLine takes a writable row and may mask its pixels, so it gets a copy; the
                // shared frames must stay unchanged for later passes. The copying is part of
                // giflib's time.
                std::memcpy(line.data(), f.indices.data() + size_t(y) * size_t(f.width), size_t(f.width));
                EGifPutLine(gif, line.data(), f.width);
            }
        }
        // Closing writes the GIF trailer through the callback and releases gif, so out must still
        // exist here.
        EGifCloseFile(gif, &err);
        benchmark::DoNotOptimize(out.data());
    }
    // giflib copies the map passed with each image, so these remain ours to free, after the last
    // iteration has used them.
    for (ColorMapObject* map : maps)
        GifFreeMapObject(map);
    state.counters["frames"] = double(frames.size());
    state.counters["per_frame"] = PerFrame(double(frames.size()));
}

// Both ends are included, giving one result for each effect id, which BM_Render reads from
// range(0).
BENCHMARK(BM_Render)->DenseRange(1, KN_EFFECT_COUNT)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteGifFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzwOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzwGiflib)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    // Must come before the QGuiApplication, which chooses its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
