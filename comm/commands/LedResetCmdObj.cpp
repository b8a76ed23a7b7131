/*
 * Builds a payload of just the base part and its checksum.
 */
#include "comm/commands/LedResetCmdObj.h"

int CLedResetCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    AppendChecksum();
    return 1;
}
