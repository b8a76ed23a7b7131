// korvelantis-decode-xls: the first worksheet of an .xls read by libfreexl (see DecoderMain.cpp).
#include "DecoderMain.h"
#include "XlsToCells.h"

std::vector<std::string> Serve(std::string_view request)
{
    XlsWire::Request r;
    if (!XlsWire::ParseRequest(request, r))
        return {XlsWire::ReplyHead(XlsWire::Status::BadRequest, 0, false, nullptr, 0)};
    return {ReadXlsCells(r)};
}
