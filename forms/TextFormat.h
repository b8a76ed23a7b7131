#pragma once

// FormatText lives in platform/ with the string table, so the widget-free documents word their
// messages too; the windows may go on including it from here.
#include "platform/TextFormat.h"
