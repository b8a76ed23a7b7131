/*
 * Registers callbacks with the content model, so that a lock request made on a screen runs here as
 * a full command and its result goes straight back to the model.
 */
#include "comm/commands/LedCommSetup.h"

#include "comm/commands/LedDyCheckFileThread.h"
#include "comm/commands/LedLockProgramCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedClientProbe.h"
#include "comm/transport/LedSerialPortList.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "platform/TextIds.h"

void InstallLedComm()
{
    SetSerialPortNameProvider([](int index) { return CLedSerialPortList::Name(index); });
    CLedDyCheckFileThread::Install();
    CLedScreenObj::SetClientProbe(&CLedClientProbe::IsAlive);
    CLedScreenObj::SetLockProgramHook([](CLedScreenObj& screen, int programIndex, int flag) {
        // A set flag means the program is locked now: the command unlocks it.
        CLedLockProgramCmdObj cmd(&screen, programIndex, flag ? 0 : 1, CMD_LOCK_PROGRAM,
                                  flag ? TextId::kUnlockProgramSending : TextId::kLockProgramSending,
                                  flag ? TextId::kUnlockProgramDone : TextId::kLockProgramDone,
                                  flag ? TextId::kUnlockProgramFailed : TextId::kLockProgramFailed);
        // The hook blocks its caller until the command ends: cmd is a local object, so its thread
        // must be finished before the result is read and the object goes out of scope.
        cmd.Start();
        cmd.WaitForCompletion();
        return cmd.GetResult();
    });
}
