/*
 * Decides the file commands' state, testing preview first, then selection, then item id.
 */
#include "shell/FileBarRules.h"

bool FileBarRules::FileEnabled(bool previewing, bool hasSelectedItem, int selectedItemId, bool currentState)
{
    if (previewing)
        return false;
    if (!hasSelectedItem)
        return currentState;
    return selectedItemId == kPlayListFileItemId;
}
