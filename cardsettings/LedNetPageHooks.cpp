/*
 * Keeps one replaceable function for each card network dialog and runs it when a page asks for
 * that dialog. The setters store into a single object shared by the whole process, and the Run
 * functions pass their arguments to the stored function and hand back its answer. A hook has to be
 * set before the Run that needs it; until then the user gets a message instead.
 */
#include "cardsettings/LedNetPageHooks.h"

#include "cardsettings/LedAccessCodes.h"
#include "cardsettings/LedLoginDlg.h"
#include "forms/MessageService.h"
#include "platform/DataFolder.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

namespace {

struct Hooks
{
    CLedNetPageHooks::NetworkConfig net;
    CLedNetPageHooks::ModifyIp modify;
    CLedNetPageHooks::GprsServer gprs;
    std::function<bool(QWidget*)> prompt;
};

// A function's static is built on first use, so a hook can be set even during another file's
// static initialisation.
Hooks& H()
{
    static Hooks h;
    return h;
}

void NotAvailable(QWidget* parent, int titleId)
{
    CLedNetPageHooks::ShowMessage(
        parent, LoadStr(TextId::kNotAvailable).replace(QLatin1String("%s"), LoadStr(titleId)));
}

} // namespace

void CLedNetPageHooks::SetNetworkConfig(NetworkConfig hook)
{
    H().net = std::move(hook);
}

void CLedNetPageHooks::SetModifyIp(ModifyIp hook)
{
    H().modify = std::move(hook);
}

void CLedNetPageHooks::SetGprsServer(GprsServer hook)
{
    H().gprs = std::move(hook);
}

bool CLedNetPageHooks::RunNetworkConfig(QWidget* parent, int cardSeries, const QString& initialIp,
                                        QString& ip, int& port)
{
    // Without a hook, ip and port stay as the caller passed them.
    if (!H().net) {
        NotAvailable(parent, TextId::kMenuNetworkConfig);
        return false;
    }
    return H().net(parent, cardSeries, initialIp, ip, port);
}

bool CLedNetPageHooks::RunModifyIp(QWidget* parent, CLedScreenObj* screen, int port, const QString& ip,
                                   QString& newIp, int& newPort)
{
    if (!H().modify) {
        NotAvailable(parent, TextId::kModifyCurrentIp);
        return false;
    }
    return H().modify(parent, screen, port, ip, newIp, newPort);
}

void CLedNetPageHooks::RunGprsServer(QWidget* parent)
{
    if (!H().gprs) {
        NotAvailable(parent, TextId::kGprsServerSettings);
        return;
    }
    H().gprs(parent);
}

bool CLedNetPageHooks::AskAdvancedCode(QWidget* parent)
{
    // A replaced prompt decides alone: the stored code is not even read.
    if (H().prompt)
        return H().prompt(parent);
    const QString code =
        CLedAccessCodes::Code(CLedAccessCodes::Advanced, DataPath(QStringLiteral("Profile.ini")));
    CLedLoginDlg dlg(parent);
    dlg.m_strCaption = LoadStr(TextId::kAdvancedLogin);
    // Both codes of the dialog get the same value, so there is no different second code here.
    dlg.m_strAccessCode = code;
    dlg.m_strAccessCode2 = code;
    return dlg.exec() == QDialog::Accepted;
}

void CLedNetPageHooks::ShowMessage(QWidget* parent, const QString& text)
{
    Messages::Tell(parent, QString(), text);
}

void CLedNetPageHooks::SetAccessPrompt(std::function<bool(QWidget*)> prompt)
{
    H().prompt = std::move(prompt);
}
