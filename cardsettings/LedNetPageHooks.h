#pragma once

#include <QString>
#include <functional>

class CLedScreenObj;
class QWidget;

// Where the communication pages open the card network dialogs, which are built elsewhere:
// the card network settings, the modify-IP dialog and the GPRS server settings. A hook that
// is not set answers with the "not available" message. The network and modify-IP hooks
// return true when the user confirmed a configuration, with its address and port.
class CLedNetPageHooks
{
public:
    using NetworkConfig = std::function<bool(QWidget* parent, int cardSeries, const QString& initialIp,
                                             QString& ip, int& port)>;
    using ModifyIp = std::function<bool(QWidget* parent, CLedScreenObj* screen, int port, const QString& ip,
                                        QString& newIp, int& newPort)>;
    using GprsServer = std::function<void(QWidget* parent)>;

    static void SetNetworkConfig(NetworkConfig hook);
    static void SetModifyIp(ModifyIp hook);
    static void SetGprsServer(GprsServer hook);

    static bool RunNetworkConfig(QWidget* parent, int cardSeries, const QString& initialIp, QString& ip,
                                 int& port);
    static bool RunModifyIp(QWidget* parent, CLedScreenObj* screen, int port, const QString& ip,
                            QString& newIp, int& newPort);
    static void RunGprsServer(QWidget* parent);
    // The advanced-settings access code (the prompt); true when it was given.
    static bool AskAdvancedCode(QWidget* parent);
    // The pages' messages, through the message service.
    static void ShowMessage(QWidget* parent, const QString& text);
    // The prompt itself, replaceable for tests: (parent) -> given.
    static void SetAccessPrompt(std::function<bool(QWidget*)> prompt);
};
