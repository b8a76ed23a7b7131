#pragma once

#include <vector>

// The context menus of the screen tree: one per node depth (screen, program, area), as
// command ids with the string ids of their texts.
namespace ScreenTreeMenu {

enum Command
{
    CMD_CUT = 57635,
    CMD_COPY = 57634,
    CMD_PASTE = 57637,
    CMD_ADD_PROGRAM = 32779,
    CMD_SHARE_PROGRAMS = 32924,
    CMD_DELETE = 32808,
    CMD_ADD_TEXT = 32780,
    CMD_ADD_PICTURE = 32781,
    CMD_ADD_ANIMATION = 32782,
    CMD_ADD_CLOCK = 32783,
    CMD_ADD_DATE = 32784,
    CMD_ADD_COUNTDOWN = 32805,
    CMD_ADD_TEMPERATURE = 32786,
    CMD_ADD_HUMIDITY = 32787,
    CMD_ADD_NOISE = 32788,
    CMD_ADD_DYNAMIC = 32806,
};

struct Entry
{
    int command;
    int textId; // 0: the word of the area kind the command adds
};

// The menu of a node of the depth (0 screen, 1 program, 2 area); empty for other depths.
std::vector<Entry> Entries(int depth);
// The area type code an add command makes; -1 for other commands.
int AreaTypeOf(int command);

} // namespace ScreenTreeMenu
