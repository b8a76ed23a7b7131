/*
 * Ties dialog kinds to the code that opens them, so that a caller with the factory needs just a
 * kind and a LedDialogRequest. RegisterDialogs is the entry point: it adds the shell's handlers
 * and then the groups defined elsewhere. The handlers here run their dialog and return kOk or 0,
 * and a separate hook gives the factory its card search.
 */
#include "shell/LedDialogRegistry.h"

#include "cardsettings/SettingsDialogs.h"
#include "comm/commands/CardSearchResult.h"
#include "comm/commands/LedGetScreenTypeCmdObj.h"
#include "editors/EditorDialogs.h"
#include "forms/LedDialogFactory.h"
#include "platform/DataFolder.h"
#include "shell/AboutDlg.h"
#include "shell/LedCloseOptionDlg.h"
#include "shell/LedOptConfigDlg.h"
#include "shell/LedSetTips.h"
#include "shell/ProfileFile.h"
#include "shell/TipOfTheDayDlg.h"
#include "tableeditor/TableDialogs.h"

void RegisterShellDialogs(CLedDialogFactory& factory)
{
    // About, the tip of the day and the options return kOk however they were closed; the close
    // option and the tip setting can return 0.
    factory.Register(LedDialogKind::About, [](const LedDialogRequest& r) {
        CAboutDlg(r.parent).exec();
        return int(CLedDialogFactory::kOk);
    });
    factory.Register(LedDialogKind::CloseOption, [](const LedDialogRequest& r) {
        return CLedCloseOptionDlg(ProfilePath(), r.parent).exec() == QDialog::Accepted
                   ? int(CLedDialogFactory::kOk)
                   : 0;
    });
    factory.Register(LedDialogKind::TipOfDay, [](const LedDialogRequest& r) {
        const QString tips = DataPath(QStringLiteral("tips.txt"));
        // Comes first because the dialog is built on the same path.
        CTipOfTheDayDlg::EnsureTipsFile(tips);
        CTipOfTheDayDlg(tips, ProfilePath(), r.parent).exec();
        return int(CLedDialogFactory::kOk);
    });
    // The tip setting stores the new tip in the profile; the window reads it back on OK.
    factory.Register(LedDialogKind::TipSetting, [](const LedDialogRequest& r) {
        QString tip = CLedSetTips::StoredTip(ProfilePath());
        return CLedSetTips::EditTip(r.parent, ProfilePath(), &tip) ? int(CLedDialogFactory::kOk) : 0;
    });
    factory.Register(LedDialogKind::Options, [](const LedDialogRequest& r) {
        CLedOptConfigDlg(r.parent).exec();
        return int(CLedDialogFactory::kOk);
    });

    // The single-screen card search: the network query first, then the serial ports.
    factory.SetCardTypeSearch([](int statusScreenId, const CLedCancelToken& stop, LedFoundCard& found) {
        tagCardSearchResult result;
        // The search is over when the constructor returns, since m_bFound is read right after it;
        // that is why the cancel token goes in here.
        CLedGetScreenTypeCmdObj search(1, &result, statusScreenId, &stop);
        // Without a screen to fill, or when filling fails, port, baud and address in found stay as
        // they were.
        if (!search.m_bFound || !found.screen || !search.FillScreen(*found.screen))
            return false;
        found.port = result.m_strPort;
        found.baud = result.m_strBaud;
        found.ip = result.m_strIp;
        found.network = result.m_bNetwork;
        return true;
    });
}

void RegisterDialogs(CLedDialogFactory& factory)
{
    RegisterShellDialogs(factory);
    RegisterSettingsDialogs(factory);
    RegisterEditorDialogs(factory);
    RegisterTableDialogs(factory);
}
