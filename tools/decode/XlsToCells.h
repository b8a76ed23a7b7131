#pragma once

#include "tables/XlsWire.h"

#include <string>

// The first worksheet of an .xls read by libfreexl, in the decoder process: the reply with the
// used range and the cells of the import window, every library return code checked.
std::string ReadXlsCells(const XlsWire::Request& request);
