#pragma once

// Connects the content model to the communication layer: the screen's program lock goes
// through CLedLockProgramCmdObj, the model's serial-port names come from
// CLedSerialPortList and its probe of a card's own connection is CLedClientProbe.
// Called once at start-up (and by tests that need it).
void InstallLedComm();
