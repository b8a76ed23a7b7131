#pragma once

// The messages between MetafileDecoder and the decoder process that plays a WMF for it
// (korvelantis-decode-wmf). Plain bytes, little endian, no toolkit types: the decoder process
// builds without Qt. Each message travels as one frame (see DecoderProcess.h).
//
// Request: tag "WMF1", u64 largest drawing (SVG bytes), u32 largest side (pixels), the WMF.
// Reply:   tag "WMFR", u32 status, i32 detail, u32 width, u32 height, the SVG (status Ok only).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace MetafileWire {

inline constexpr uint32_t kRequestTag = 0x31464D57; // "WMF1"
inline constexpr uint32_t kReplyTag = 0x52464D57;   // "WMFR"
inline constexpr size_t kRequestHead = 4 + 8 + 4;
inline constexpr size_t kReplyHead = 4 + 4 + 4 + 4 + 4;

struct Request
{
    uint64_t maxSvgBytes = 0;
    uint32_t maxSide = 0;
    std::string_view wmf;
};

enum class Status : uint32_t
{
    Ok = 0,
    BadRequest = 1,  // the request did not parse
    NoPlayer = 2,    // the player could not start
    Damaged = 3,     // the player refused or failed; detail: its error code
    SizeRefused = 4, // the natural size is empty or larger than allowed
    SvgTooLarge = 5, // the drawing grew past the largest allowed
    OutOfMemory = 6, // the player was refused memory it asked for
    Last = OutOfMemory,
};

struct Reply
{
    Status status = Status::BadRequest;
    int32_t detail = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::string_view svg; // into the parsed bytes
};

inline void Put32(std::string& to, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        to.push_back(char((v >> (8 * i)) & 0xFF));
}

inline void Put64(std::string& to, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        to.push_back(char((v >> (8 * i)) & 0xFF));
}

inline uint64_t Get(std::string_view from, size_t at, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t(uint8_t(from[at + size_t(i)])) << (8 * i);
    return v;
}

inline std::string RequestHead(uint64_t maxSvgBytes, uint32_t maxSide)
{
    std::string out;
    Put32(out, kRequestTag);
    Put64(out, maxSvgBytes);
    Put32(out, maxSide);
    return out;
}

inline bool ParseRequest(std::string_view bytes, Request& request)
{
    if (bytes.size() < kRequestHead || Get(bytes, 0, 4) != kRequestTag)
        return false;
    request.maxSvgBytes = Get(bytes, 4, 8);
    request.maxSide = uint32_t(Get(bytes, 12, 4));
    request.wmf = bytes.substr(kRequestHead);
    return true;
}

// The reply without its drawing, which follows it in the same frame.
inline std::string ReplyHead(Status status, int32_t detail, uint32_t width, uint32_t height)
{
    std::string out;
    Put32(out, kReplyTag);
    Put32(out, uint32_t(status));
    Put32(out, uint32_t(detail));
    Put32(out, width);
    Put32(out, height);
    return out;
}

// False when the bytes are no reply: a wrong tag, an unknown status, or a drawing with a status
// other than Ok.
inline bool ParseReply(std::string_view bytes, Reply& reply)
{
    if (bytes.size() < kReplyHead || Get(bytes, 0, 4) != kReplyTag)
        return false;
    const uint64_t status = Get(bytes, 4, 4);
    if (status > uint64_t(Status::Last))
        return false;
    reply.status = Status(status);
    reply.detail = int32_t(uint32_t(Get(bytes, 8, 4)));
    reply.width = uint32_t(Get(bytes, 12, 4));
    reply.height = uint32_t(Get(bytes, 16, 4));
    reply.svg = bytes.substr(kReplyHead);
    return reply.status == Status::Ok || reply.svg.empty();
}

} // namespace MetafileWire
