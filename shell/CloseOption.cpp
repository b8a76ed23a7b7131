#include "shell/CloseOption.h"

CloseAction DecideClose(bool exitItem, int startUp, int closeMode, bool trayAvailable)
{
    if (exitItem)
        return CloseAction::Exit;
    if (startUp == 0)
        return CloseAction::Ask;
    if (closeMode != 0)
        return CloseAction::Exit;
    return trayAvailable ? CloseAction::Hide : CloseAction::Minimise;
}
