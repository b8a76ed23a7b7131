#pragma once

#include "comm/commands/LedCmdObj.h"
#include "model/OwningPtrList.h"

// The commands of one owner (main window, dialog, cluster sender). The list owns them:
// deleting a command (DeleteAll, Delete, or the list's own end) stops it if it runs.
class CLedCmdObjList : public COwningPtrList<CLedCmdObj>
{
public:
    // 1 when every command in the list has finished (each must have been started).
    int IsAllFinished() const;
};
