#pragma once

#include "richtext/MetafileWire.h"

#include <string>
#include <vector>

// A WMF played into SVG by libwmf, in the decoder process. The drawing is kept in pieces as
// the player writes it, so it is never copied whole before it is sent.
struct WmfPlayed
{
    std::string head;                // MetafileWire::ReplyHead
    std::vector<std::string> pieces; // the SVG
    uint64_t svgBytes = 0;
};

WmfPlayed PlayWmf(const MetafileWire::Request& request);
