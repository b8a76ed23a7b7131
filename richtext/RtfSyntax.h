#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>

// Lexical helpers and length rules that the RTF reader's parts share.
namespace RtfSyntax {

constexpr qreal kTwipsPerPixel = 15.0;
constexpr int kMaxTwips = 16384 * 15; // lengths beyond this are clamped
constexpr size_t kMaxTableEntries = 4096;

inline bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

inline int clampTwips(int v)
{
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

} // namespace RtfSyntax
