#pragma once

// Connects the content model to the communication layer: the screen's program lock goes
// through CLedLockProgramCmdObj, and the model's serial-port names come from
// CLedSerialPortList. Called once at start-up (and by tests that need it).
void InstallLedComm();
