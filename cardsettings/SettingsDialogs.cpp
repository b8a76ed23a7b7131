#include "cardsettings/SettingsDialogs.h"

#include "cardsettings/LedModifyLocalIPDlg.h"
#include "cardsettings/LedNetPageHooks.h"
#include "cardsettings/LedNetSettingDlg.h"
#include "cardsettings/LedSaveDataDlg.h"
#include "cardsettings/LedScreenAddSetDlg.h"
#include "cardsettings/LedScreenFirewareUpdateDlg.h"
#include "cardsettings/LedScreenGprsSettingDlg.h"
#include "cardsettings/LedScreenLightRelationDlg.h"
#include "cardsettings/LedScreenLightSettingDlg.h"
#include "cardsettings/LedScreenMACSettingDlg.h"
#include "cardsettings/LedScreenTestDlg.h"
#include "cardsettings/LedScreenTimeLimitSettingDlg.h"
#include "cardsettings/LedScreenTimingSettingDlg.h"
#include "cardsettings/LedSearchOnlineTerminalDlg.h"
#include "cardsettings/ModifyIPDlg.h"
#include "cardsettings/ScreenCharescDlg.h"
#include "cardsettings/UsbSelectCardTypeDlg.h"
#include "cardsettings/VoiceSettingDlg.h"
#include "cardsettings/screenpara/LedScreenParaSettingDlg.h"
#include "forms/LedDialogFactory.h"
#include "model/IMainFrame.h"
#include "model/KorvelantisDoc.h"
#include "model/LedScreenObj.h"
#include "platform/TextIds.h"

namespace {

int Result(bool ok)
{
    return ok ? int(CLedDialogFactory::kOk) : int(CLedDialogFactory::kCancel);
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

// The card network dialog for a card of `cardSeries` at `initialIp`; what it hands back.
tagNetAddressResult RunNetSettings(QWidget* parent, int cardSeries, const QString& initialIp)
{
    CLedNetSettingDlg dlg(parent);
    dlg.m_nCardSeries = cardSeries;
    dlg.m_strInitialIp = initialIp;
    dlg.exec();
    return dlg.Result();
}

// An opener: the factory it was registered with (to open further dialogs) and the request.
using Opener = int (*)(const CLedDialogFactory& factory, const LedDialogRequest& r);

// The screen-tree dialogs open on the document's screens with the request's screen selected.
template <typename Dlg>
int OpenScreenDialog(const CLedDialogFactory&, const LedDialogRequest& r)
{
    if (!r.screens)
        return Result(false);
    Dlg dlg(r.parent);
    dlg.m_pScreenList = r.screens;
    dlg.m_pDoc = r.doc;
    if (r.screen)
        dlg.PreselectScreen(r.screen); // selected once the tree is filled, just before it shows
    dlg.exec();
    return Result(true);
}

// The dialogs on the request's screen (which may be null): OK or not.
template <typename Dlg>
int OpenOnScreen(const CLedDialogFactory&, const LedDialogRequest& r)
{
    Dlg dlg(r.parent, r.screen);
    return Result(dlg.exec() == QDialog::Accepted);
}

// The dialogs that need nothing of the request but its parent: OK or not.
template <typename Dlg>
int OpenPlain(const CLedDialogFactory&, const LedDialogRequest& r)
{
    Dlg dlg(r.parent);
    return Result(dlg.exec() == QDialog::Accepted);
}

// USB-drive export: the USB-capable screens, the request's screen selected.
int OpenUsbSaveData(const CLedDialogFactory&, const LedDialogRequest& r)
{
    if (!r.screens)
        return Result(false);
    CLedSaveDataDlg dlg(r.parent);
    dlg.m_pScreenList = r.screens;
    dlg.PreselectScreen(r.screen);
    dlg.exec();
    return Result(true);
}

// The card-type chooser sets the request's screen to a USB-capable model; OK marks the
// document modified.
int OpenUsbCardType(const CLedDialogFactory&, const LedDialogRequest& r)
{
    if (!r.screen)
        return Result(false);
    CUsbSelectCardTypeDlg dlg(r.parent, r.screen);
    dlg.m_nCaptionId = TextId::kUsbSelectCard;
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (ok && r.doc)
        r.doc->SetModifiedFlag(true);
    return Result(ok);
}

// The found-card link: the screen chosen in its list takes the card, then the
// screen-parameter dialog opens on the document's screens, through the factory.
int OpenFoundCardLink(const CLedDialogFactory& factory, const LedDialogRequest& r)
{
    if (!r.screens || r.templateScreens.isEmpty() || !r.templateScreens.first())
        return Result(false);
    const std::weak_ptr<void> alive = factory.Lifetime();
    CLedScreenLightRelationDlg dlg(r.parent);
    dlg.m_pScreenList = r.screens;
    dlg.m_pFoundScreen = r.templateScreens.first().get();
    bool linked = false;
    dlg.m_onLinked = [&](CLedScreenObj*) {
        linked = true;
        if (r.doc)
            r.doc->SetModifiedFlag(true);
        if (alive.expired())
            return;
        LedDialogRequest para;
        para.parent = &dlg;
        para.doc = r.doc;
        para.screens = r.screens;
        factory.Open(LedDialogKind::ScreenPara, para);
    };
    dlg.exec();
    return Result(linked);
}

int OpenCardSearch(const CLedDialogFactory&, const LedDialogRequest& r)
{
    ScreenCharescDlg dlg(r.parent, r.screen);
    return Result(dlg.exec() == QDialog::Accepted);
}

// The screen-parameter dialog. Template screens (from a card search) become new screens first.
int OpenScreenPara(const CLedDialogFactory&, const LedDialogRequest& r)
{
    CLedScreenParaSettingDlg dlg(r.parent);
    dlg.m_pScreenList = r.screens;
    dlg.m_pDocument = r.doc;
    dlg.m_bAdvanced = r.advanced;
    for (int i = 0; i < r.templateScreens.size(); ++i) {
        if (r.templateScreens.at(i))
            dlg.AddScreen(r.templateNames.value(i), *r.templateScreens.at(i));
    }
    if (!r.templateScreens.isEmpty() && r.doc)
        r.doc->SetModifiedFlag(true);
    dlg.exec();
    return Result(true);
}

// The cards registered with the network server; on OK the chosen card's display settings go
// into the request's screen, when the registry held one.
int OpenOnlineTerminals(const CLedDialogFactory&, const LedDialogRequest& r)
{
    CLedSearchOnlineTerminalDlg dlg(r.parent);
    if (dlg.exec() != QDialog::Accepted)
        return Result(false);
    if (dlg.HasResult() && r.screen)
        r.screen->CopyDisplaySettings(dlg.ResultScreen());
    return Result(true);
}

// The screen is re-addressed only when its card confirmed the address (or the user accepted
// it for a card that never answers).
int OpenNetSettings(const CLedDialogFactory&, const LedDialogRequest& r)
{
    const tagNetAddressResult result = RunNetSettings(r.parent, r.screen ? r.screen->m_nCardSeries : 0,
                                                      r.screen ? r.screen->m_strIpAddress : QString());
    if (result.confirmed && r.screen) {
        r.screen->m_strIpAddress = result.ip;
        r.screen->m_nPort = result.port;
    }
    return Result(result.confirmed);
}

// The card's communication parameters: the dialog needs the screen whose card it addresses;
// OK when the screen took something from its card.
int OpenCommPara(const CLedDialogFactory&, const LedDialogRequest& r)
{
    if (!r.screen)
        return Result(false);
    CLedScreenAddSetDlg dlg(r.parent, r.screen);
    dlg.exec();
    return Result(dlg.ScreenChanged());
}

// GPRS server settings: the program's own server, or the data-centre link.
int OpenGprsServer(const CLedDialogFactory&, const LedDialogRequest& r)
{
    CLedScreenGprsSettingDlg dlg(r.parent, r.ownGprsServer);
    return Result(dlg.exec() == QDialog::Accepted);
}

struct tagSettingsDialog
{
    LedDialogKind kind;
    Opener open;
};

// Every dialog of the card settings and its opener.
const tagSettingsDialog kDialogs[] = {
    {LedDialogKind::Brightness, OpenScreenDialog<CLedScreenLightSettingDlg>},
    {LedDialogKind::PowerTimetable, OpenScreenDialog<CLedScreenTimingSettingDlg>},
    {LedDialogKind::Deadline, OpenScreenDialog<CLedScreenTimeLimitSettingDlg>},
    {LedDialogKind::Firmware, OpenScreenDialog<CLedScreenFirewareUpdateDlg>},
    {LedDialogKind::UsbSaveData, OpenUsbSaveData},
    {LedDialogKind::UsbCardType, OpenUsbCardType},
    {LedDialogKind::FoundCardLink, OpenFoundCardLink},
    {LedDialogKind::CardSearch, OpenCardSearch},
    {LedDialogKind::ScreenPara, OpenScreenPara},
    {LedDialogKind::OnlineTerminals, OpenOnlineTerminals},
    {LedDialogKind::NetSettings, OpenNetSettings},
    {LedDialogKind::Mac, OpenOnScreen<CLedScreenMACSettingDlg>},
    {LedDialogKind::ModifyLocalIp, OpenPlain<CLedModifyLocalIPDlg>},
    {LedDialogKind::CommPara, OpenCommPara},
    {LedDialogKind::GprsServer, OpenGprsServer},
    {LedDialogKind::Voice, OpenOnScreen<CVoiceSettingDlg>},
    {LedDialogKind::ScreenTest, OpenPlain<CLedScreenTestDlg>},
};

// What the card search found goes on to the screen-parameter dialog (as template screens) or
// to the found-card link, both through the factory. The handlers outlive no factory: they
// check that theirs still lives.
void ConnectCardSearch(CLedDialogFactory& factory)
{
    CLedDialogFactory* f = &factory;
    const std::weak_ptr<void> alive = factory.Lifetime();
    ScreenCharescDlg::SetCardFoundHandler(
        [f, alive](QWidget* parent, const std::vector<tagFoundScreen>& screens) {
            if (alive.expired())
                return;
            LedDialogRequest r = DocumentRequest(parent);
            for (const tagFoundScreen& s : screens) {
                r.templateNames << s.strName;
                r.templateScreens << s.pScreen;
            }
            f->Open(LedDialogKind::ScreenPara, r);
        });
    ScreenCharescDlg::SetRelateHandler([f, alive](QWidget* parent, int, const CLedScreenObj& card) {
        if (alive.expired())
            return;
        LedDialogRequest r = DocumentRequest(parent);
        r.screen = f->CurrentScreen();
        auto copy = std::make_shared<CLedScreenObj>();
        copy->CopySettingsFrom(card);
        r.templateScreens << copy;
        f->Open(LedDialogKind::FoundCardLink, r);
    });
}

// The screen-parameter pages open the same network dialogs; they get the confirmed address
// back and re-address their screen themselves.
void ConnectNetPageHooks()
{
    CLedNetPageHooks::SetNetworkConfig(
        [](QWidget* parent, int cardSeries, const QString& initialIp, QString& ip, int& port) {
            const tagNetAddressResult result = RunNetSettings(parent, cardSeries, initialIp);
            if (!result.confirmed)
                return false;
            ip = result.ip;
            port = result.port;
            return true;
        });
    CLedNetPageHooks::SetModifyIp([](QWidget* parent, CLedScreenObj* screen, int port, const QString& ip,
                                     QString& newIp, int& newPort) {
        ModifyIPDlg dlg(parent);
        dlg.m_pScreen = screen;
        dlg.m_strCurrentIp = ip;
        dlg.m_nCurrentPort = port;
        dlg.exec();
        const tagNetAddressResult& result = dlg.Result();
        if (!result.confirmed)
            return false;
        newIp = result.ip;
        newPort = result.port;
        return true;
    });
    CLedNetPageHooks::SetGprsServer([](QWidget* parent) {
        CLedScreenGprsSettingDlg dlg(parent, false);
        dlg.exec();
    });
}

} // namespace

void RegisterSettingsDialogs(CLedDialogFactory& factory)
{
    for (const tagSettingsDialog& d : kDialogs) {
        factory.Register(d.kind,
                         [f = &factory, open = d.open](const LedDialogRequest& r) { return open(*f, r); });
    }
    ConnectCardSearch(factory);
    ConnectNetPageHooks();
}
