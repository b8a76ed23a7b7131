/*
 * Plays a metafile through libwmf and collects the SVG text in memory. PlayWmf opens and scans the
 * input, checks the display size, then plays it with an SvgSink as the output stream, and turns
 * the outcome into a reply head. The sink writes straight into the result being built, so it must
 * not outlive the call.
 */
#include "WmfToSvg.h"

#include "DecoderMemory.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using MetafileWire::Status;

constexpr size_t kPiece = size_t(1) << 20;

// What libwmf writes goes into pieces that stop growing at the cap.
struct SvgSink
{
    WmfPlayed* out = nullptr;
    uint64_t cap = 0;
    // Once set it stays set, so later, shorter texts cannot slip in after a gap.
    bool overflow = false;
};

int sinkPuts(char* text, void* context)
{
    auto* sink = static_cast<SvgSink*>(context);
    const size_t n = std::strlen(text);
    if (sink->overflow || sink->out->svgBytes + n > sink->cap) {
        sink->overflow = true;
        return EOF;
    }
    auto& pieces = sink->out->pieces;
    // A text is never split: one that does not fit starts a new piece, and one longer than kPiece
    // gets a piece of its own size.
    if (pieces.empty() || pieces.back().size() + n > kPiece) {
        pieces.emplace_back();
        pieces.back().reserve(std::max(n, kPiece));
    }
    pieces.back().append(text, n);
    sink->out->svgBytes += n;
    return 0;
}

int sinkReset(void* context)
{
    auto* sink = static_cast<SvgSink*>(context);
    sink->out->pieces.clear();
    sink->out->svgBytes = 0;
    return 0;
}

// A reply without SVG; whatever was played so far is dropped.
WmfPlayed reply(Status status, int32_t detail = 0, uint32_t width = 0, uint32_t height = 0)
{
    WmfPlayed out;
    out.head = MetafileWire::ReplyHead(status, detail, width, height);
    return out;
}

} // namespace

WmfPlayed PlayWmf(const MetafileWire::Request& request)
{
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    wmfAPI* api = nullptr;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A failed create can still leave a handle to release.
        if (api)
            wmf_api_destroy(api);
        return reply(AllocationRefused() ? Status::OutOfMemory : Status::NoPlayer);
    }

    WmfPlayed out;
    // libwmf reads the buffer only; it takes a non-const pointer.
    std::string input(request.wmf);
    SvgSink sink{&out, request.maxSvgBytes, false};
    wmfStream stream{&sink, sinkPuts, sinkReset};
    wmfD_Rect bbox{};
    unsigned int width = 0, height = 0;
    bool sizeRefused = false;
    wmf_error_t err = wmf_mem_open(api, reinterpret_cast<unsigned char*>(input.data()), long(input.size()));
    if (err == wmf_E_None)
        err = wmf_scan(api, 0, &bbox);
    if (err == wmf_E_None)
        err = wmf_display_size(api, &width, &height, 96, 96);
    // Checked before playing, so a refused size costs no SVG output.
    if (err == wmf_E_None &&
        (width == 0 || height == 0 || width > request.maxSide || height > request.maxSide))
        sizeRefused = true;
    if (err == wmf_E_None && !sizeRefused) {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = &stream;
        device->Description = const_cast<char*>("metafile");
        device->bbox = bbox;
        device->width = width;
        device->height = height;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        err = wmf_play(api, 0, &bbox);
        // The stream is a local, so the device lets go of it before the API is torn down.
        device->out = nullptr;
    }
    wmf_mem_close(api);
    wmf_api_destroy(api);

    // The player carries on without a bitmap it had no memory for: no picture is better than
    // one with holes.
    if (AllocationRefused())
        return reply(Status::OutOfMemory);
    // Asked before err, since a refused write may also surface as a player error.
    if (sink.overflow)
        return reply(Status::SvgTooLarge);
    if (sizeRefused)
        return reply(Status::SizeRefused, 0, width, height);
    // A play that succeeds but writes nothing counts as damaged too.
    if (err != wmf_E_None || out.svgBytes == 0)
        return reply(Status::Damaged, int32_t(err));
    out.head = MetafileWire::ReplyHead(Status::Ok, 0, width, height);
    return out;
}
