// korvelantis-decode-wmf: a Windows metafile played into SVG by libwmf (see DecoderMain.cpp).
#include "DecoderMain.h"
#include "WmfToSvg.h"

std::vector<std::string> Serve(std::string_view request)
{
    MetafileWire::Request r;
    if (!MetafileWire::ParseRequest(request, r))
        return {MetafileWire::ReplyHead(MetafileWire::Status::BadRequest, 0, 0, 0)};
    WmfPlayed played = PlayWmf(r);
    std::vector<std::string> pieces{std::move(played.head)};
    for (std::string& piece : played.pieces)
        pieces.push_back(std::move(piece));
    return pieces;
}
