#pragma once

#include <QString>
#include <memory>

class CLedCmdObj;
class CLedScreenObj;

// What the screen-parameter pages ask of the dialog that hosts them. The pages know this
// interface only; the dialog implements it.
class ILedScreenParaHost
{
public:
    virtual ~ILedScreenParaHost() = default;

    // Shows the control range of the selected screen's model.
    virtual void ShowCardPerformance(CLedScreenObj* screen) = 0;
    // Shows the communication page of the screen's mode (at most one) and goes to the display page.
    virtual void UpdateCommTab(CLedScreenObj* screen) = 0;
    // The selected screen's item in the screen tree takes the text.
    virtual void RenameCurrentScreenItem(const QString& text) = 0;
    // Every page shows the screen again.
    virtual void SelectScreen(CLedScreenObj* screen) = 0;
    // Adds the command to the host's list and starts it.
    virtual void StartCommand(std::unique_ptr<CLedCmdObj> cmd) = 0;
    // Packet cards with scan: the scan mode, at once; otherwise the parameters, after the
    // confirmation.
    virtual void SendScanOrParams(CLedScreenObj* screen, bool scan) = 0;
    // The read-back page copied the card's parameters into the selected screen.
    virtual void OnReadBackApplied() = 0;
};
