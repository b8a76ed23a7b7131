#include "comm/commands/LedCommSetup.h"

#include "comm/commands/LedLockProgramCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedClientProbe.h"
#include "comm/transport/LedSerialPortList.h"
#include "model/LedScreenObj.h"

void InstallLedComm()
{
    CLedSerialPortList::Install();
    CLedScreenObj::SetClientProbe(&CLedClientProbe::IsAlive);
    CLedScreenObj::SetLockProgramHook([](CLedScreenObj& screen, int programIndex, int flag) {
        // A set flag means the program is locked now: the command unlocks it.
        CLedLockProgramCmdObj cmd(&screen, programIndex, flag ? 0 : 1, CMD_LOCK_PROGRAM, flag ? 4398 : 4394,
                                  flag ? 4399 : 4395, flag ? 4400 : 4396);
        cmd.Start();
        cmd.WaitForCompletion();
        return cmd.GetResult();
    });
}
