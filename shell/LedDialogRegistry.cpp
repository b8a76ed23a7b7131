#include "shell/LedDialogRegistry.h"

#include "comm/commands/CardSearchResult.h"
#include "comm/commands/LedGetScreenTypeCmdObj.h"
#include "model/IMainFrame.h"
#include "model/KorvelantisDoc.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "settings/LedSearchOnlineTerminalDlg.h"
#include "settings/ScreenCharescDlg.h"
#include "shell/AboutDlg.h"
#include "shell/LedCloseOptionDlg.h"
#include "shell/LedDialogFactory.h"
#include "shell/LedOptConfigDlg.h"
#include "shell/LedSetTips.h"
#include "shell/MainFrame.h"
#include "shell/ProfileFile.h"
#include "shell/TipOfTheDayDlg.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// The factory of the running main window (handlers outlive no window: they look it up).
CLedDialogFactory* CurrentFactory()
{
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame());
    return frame ? &frame->DialogFactory() : nullptr;
}

LedDialogRequest DocumentRequest(QWidget* parent)
{
    LedDialogRequest r;
    r.parent = parent;
    if (IMainFrame* frame = GetMainFrame()) {
        r.doc = frame->GetActiveDocument();
        r.screens = r.doc ? &r.doc->m_listScreens : nullptr;
    }
    return r;
}
} // namespace

void RegisterDialogs(CLedDialogFactory& factory)
{
    // The shell's small dialogs.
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
        CLedGetScreenTypeCmdObj search(1, &result, statusScreenId, &stop);
        if (!search.m_bFound || !found.screen || !search.FillScreen(*found.screen))
            return false;
        found.port = result.m_strPort;
        found.baud = result.m_strBaud;
        found.ip = result.m_strIp;
        found.network = result.m_bNetwork;
        return true;
    });

    // The card search dialog of cluster mode. What it finds goes on to the screen-parameter
    // dialog (as template screens) or to the found-card link, both through the factory.
    ScreenCharescDlg::SetCardFoundHandler([](QWidget* parent, const std::vector<tagFoundScreen>& screens) {
        CLedDialogFactory* f = CurrentFactory();
        if (!f)
            return;
        LedDialogRequest r = DocumentRequest(parent);
        for (const tagFoundScreen& s : screens) {
            r.templateNames << s.strName;
            r.templateScreens << s.pScreen;
        }
        f->Open(LedDialogKind::ScreenPara, r);
    });
    ScreenCharescDlg::SetRelateHandler([](QWidget* parent, int, const CLedScreenObj& card) {
        CLedDialogFactory* f = CurrentFactory();
        if (!f)
            return;
        LedDialogRequest r = DocumentRequest(parent);
        if (auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame()))
            r.screen = frame->GetCurrentScreen();
        auto copy = std::make_shared<CLedScreenObj>();
        copy->CopySettingsFrom(card);
        r.templateScreens << copy;
        f->Open(LedDialogKind::FoundCardLink, r);
    });
    factory.Register(LedDialogKind::CardSearch, [](const LedDialogRequest& r) {
        ScreenCharescDlg dlg(r.parent, r.screen);
        return dlg.exec() == QDialog::Accepted ? int(CLedDialogFactory::kOk)
                                               : int(CLedDialogFactory::kCancel);
    });

    // The cards registered with the network server; on OK the chosen card's display
    // settings go into the request's screen, when the registry held one.
    factory.Register(LedDialogKind::OnlineTerminals, [](const LedDialogRequest& r) {
        CLedSearchOnlineTerminalDlg dlg(r.parent);
        if (dlg.exec() != QDialog::Accepted)
            return int(CLedDialogFactory::kCancel);
        if (dlg.HasResult() && r.screen)
            r.screen->CopyDisplaySettings(dlg.ResultScreen());
        return int(CLedDialogFactory::kOk);
    });
}
