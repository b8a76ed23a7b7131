/*
 * Describes the context menus of the screen tree as plain data, chosen by node depth, and maps add
 * commands back to area types. One table links type codes and commands in both directions: Entries
 * reads it by index and AreaTypeOf searches it, so the menu and the handling of its commands
 * cannot disagree.
 */
#include "shell/ScreenTreeMenu.h"

#include "platform/TextIds.h"

namespace ScreenTreeMenu {

namespace {

// Add commands by area type code 0-9.
constexpr int kAddByType[10] = {CMD_ADD_TEXT,    CMD_ADD_PICTURE,   CMD_ADD_ANIMATION,   CMD_ADD_CLOCK,
                                CMD_ADD_DATE,    CMD_ADD_COUNTDOWN, CMD_ADD_TEMPERATURE, CMD_ADD_HUMIDITY,
                                CMD_ADD_DYNAMIC, CMD_ADD_NOISE};

} // namespace

std::vector<Entry> Entries(int depth)
{
    switch (depth) {
    case 0:
        return {{CMD_COPY, TextId::kMenuCopyProgram},
                {CMD_PASTE, TextId::kMenuPasteProgram},
                {CMD_ADD_PROGRAM, TextId::kMenuAddProgram},
                {CMD_SHARE_PROGRAMS, TextId::kMenuSharePrograms}};
    case 1: {
        std::vector<Entry> entries = {{CMD_CUT, TextId::kMenuCut},
                                      {CMD_COPY, TextId::kMenuCopy},
                                      {CMD_PASTE, TextId::kMenuPaste},
                                      {CMD_DELETE, TextId::kMenuDelete}};
        // Text, picture, animation, clock, date and time, count-down, temperature, humidity, noise, dynamic.
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 9, 8})
            entries.push_back({kAddByType[type], 0});
        return entries;
    }
    case 2:
        return {{CMD_CUT, TextId::kMenuCut},
                {CMD_COPY, TextId::kMenuCopy},
                {CMD_PASTE, TextId::kMenuPaste},
                {CMD_DELETE, TextId::kMenuDelete}};
    default: return {};
    }
}

int AreaTypeOf(int command)
{
    // A search, because the command ids do not follow the type codes: type 5 is 32805 but type 6
    // is 32786.
    for (int type = 0; type < 10; ++type) {
        if (kAddByType[type] == command)
            return type;
    }
    return -1;
}

} // namespace ScreenTreeMenu
