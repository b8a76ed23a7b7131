#pragma once

#include <string>
#include <string_view>
#include <vector>

// One decoder process serves one request: its reply, in pieces sent as one frame. Each decoder
// program defines this; DecoderMain.cpp does the rest.
std::vector<std::string> Serve(std::string_view request);
