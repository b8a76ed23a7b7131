#pragma once

#include "comm/commands/LedCmdObj.h"
#include "comm/commands/LedUsbDataFile.h"

#include <memory>

class COleDateTime;

// Carries a screen's compiled programs to its card (command 0xA8): on series-0 cards the
// first buffer with its checksum, on packet cards both buffers (passes 0xA8 and 0xB8).
// The same command writes the programs as the data file of a USB drive.
//
// The programs are compiled from a copy of the screen made when the command is created,
// on the creator's thread, so the worker never reads the document while it changes.
// Status, progress and codes still report about the screen itself.
class CLedDataCmdObj : public CLedCmdObj
{
public:
    CLedDataCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId);
    ~CLedDataCmdObj() override;

    // Compiles the programs into the payload; 0 (after reporting why) when they do not
    // compile or reach the card's memory (status 7).
    int BuildPayload() override;

    // Writes the data file into `folder` (the drive's root) with the save time `t` and the
    // set-parameters and time-sync flags. The data are compiled and checked first; the file
    // is written under a temporary name and takes its own name only when every byte reached
    // the drive, so a save that fails (a full drive included) leaves the drive as it was.
    // The pieces of the second buffer are written back to back to a file on a drive; a card
    // target gets the card's pause after each. 1 when the file was written.
    int SaveToUsbDisk(const QString& folder, const COleDateTime& t, int setParams, int timeSync,
                      CLedUsbDataFile::Target target = CLedUsbDataFile::Target::File);

    // Fills the scan values and rule of the compiled copy from the scan-mode file.
    void LoadScanRule(int moduleType, int scanMode);

    // The copy the command compiles (null when it could not be made).
    const CLedScreenObj* Snapshot() const { return m_pSnapshot.get(); }

private:
    // Compiles the snapshot into both buffers after the base prefixes; false after a
    // failure, which EncodePrograms has reported.
    bool Compile();
    int UsbFailed();

    std::unique_ptr<CLedScreenObj> m_pSnapshot;
};
