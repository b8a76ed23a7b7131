/*
 * Decides what each main-window command is called, when it can be used and what it leads to,
 * without running any of it. CMainFrame builds its actions from the MainCommands table and, when
 * one is triggered, asks RouteMainCommand for a route that depends on the send mode. A route to a
 * single card gives a code and a parameter, which MakeCardCommand turns into a command object with
 * the texts of CardCommandFor. The remaining functions answer questions that come up on the way:
 * whether data can be sent, whether the USB export needs a card type, and how a found card enters
 * a screen.
 */
#include "shell/MainCommands.h"

#include "cardsettings/LedUsbCardTypes.h"
#include "cardsettings/ScreenCharescLogic.h"

#include "comm/commands/LedDataCmdObj.h"
#include "comm/commands/LedLightCmdObj.h"
#include "comm/commands/LedPowerOnOffCmdObj.h"
#include "comm/commands/LedPowerOnOffTimingCmdObj.h"
#include "comm/commands/LedResetCmdObj.h"
#include "comm/commands/LedSetParaCmdObj.h"
#include "comm/commands/LedTimingCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/TextFormat.h"
#include "model/LedScreenObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

using namespace MainCmd;

namespace {
// Takes a bare key as well as one with modifiers, since Qt converts Qt::Key to QKeyCombination by
// itself.
QKeySequence Key(QKeyCombination combined)
{
    return QKeySequence(combined);
}
} // namespace

// The names are more than labels: CMainFrame finds its actions by them, for example "extendLock"
// or "sendData", so a renamed row must be renamed there too. Ids must be unique, because
// FindMainCommand stops at the first match.
const QList<MainCommandInfo>& MainCommands()
{
    // Built at the first call and kept until the program ends. Standard keys are looked up in the
    // platform's bindings, so that call belongs after the application object is created. A
    // standard key yields just the first binding; Copy and Paste therefore list both of their
    // combinations.
    static const QList<MainCommandInfo> table = {
        {FileNew, "fileNew", TextId::kMenuNew, {QKeySequence(QKeySequence::New)}},
        {FileOpen, "fileOpen", TextId::kMenuOpen, {QKeySequence(QKeySequence::Open)}},
        {FileSave, "fileSave", TextId::kMenuSave, {QKeySequence(QKeySequence::Save)}},
        {FileSaveAs, "fileSaveAs", TextId::kMenuSaveAs, {}},
        {AppExit, "appExit", TextId::kMenuExit, {}},
        {SetScreenPara, "setScreenPara", TextId::kMenuScreenParameters, {Key(Qt::ALT | Qt::Key_C)}},
        {ResetPara, "resetPara", TextId::kMenuResetParameters, {Key(Qt::ALT | Qt::Key_P)}},
        {SystemReset, "systemReset", TextId::kMenuSystemReset, {Key(Qt::ALT | Qt::Key_R)}},
        {Timing, "timing", TextId::kMenuTimeSync, {Key(Qt::ALT | Qt::Key_J)}},
        {Brightness, "brightness", TextId::kMenuBrightness, {Key(Qt::ALT | Qt::Key_T)}},
        {PowerTiming, "powerTiming", TextId::kMenuTimedPower, {Key(Qt::ALT | Qt::Key_D)}},
        {PowerOn, "powerOn", TextId::kMenuPowerOn, {Key(Qt::ALT | Qt::Key_K)}},
        {PowerOff, "powerOff", TextId::kMenuPowerOff, {Key(Qt::ALT | Qt::Key_G)}},
        {SendData, "sendData", TextId::kMenuSend, {Key(Qt::CTRL | Qt::Key_F)}},
        {Voice, "voice", TextId::kMenuVoice, {}},
        {SearchCard, "searchCard", TextId::kMenuSearchCard, {}},
        {EditDelete, "editDelete", TextId::kMenuEditDelete, {Key(Qt::Key_Delete)}, KeyScope::EditTarget},
        {EditCut, "editCut", TextId::kMenuEditCut, {QKeySequence(QKeySequence::Cut)}, KeyScope::EditTarget},
        {EditCopy,
         "editCopy",
         TextId::kMenuEditCopy,
         {Key(Qt::CTRL | Qt::Key_C), Key(Qt::CTRL | Qt::Key_Insert)},
         KeyScope::EditTarget},
        {EditPaste,
         "editPaste",
         TextId::kMenuEditPaste,
         {Key(Qt::CTRL | Qt::Key_V), Key(Qt::SHIFT | Qt::Key_Insert)},
         KeyScope::EditTarget},
        {PreviewStart, "previewStart", TextId::kMenuPreview, {}},
        {PreviewStop, "previewStop", TextId::kMenuStopPreview, {}},
        {AddProgram, "addProgram", TextId::kProgram, {}},
        {AlignUp, "alignUp", TextId::kMenuAlignUp, {Key(Qt::Key_Up)}, KeyScope::Surface},
        {AlignDown, "alignDown", TextId::kMenuAlignDown, {Key(Qt::Key_Down)}, KeyScope::Surface},
        {AlignLeft, "alignLeft", TextId::kMenuAlignLeft, {Key(Qt::Key_Left)}, KeyScope::Surface},
        {AlignRight, "alignRight", TextId::kMenuAlignRight, {Key(Qt::Key_Right)}, KeyScope::Surface},
        {NetworkConfig, "networkConfig", TextId::kMenuNetworkConfig, {Key(Qt::ALT | Qt::Key_N)}},
        {ScreenTest, "screenTest", TextId::kMenuFullScreenTest, {}},
        {UsbExport, "usbExport", TextId::kMenuUsb, {}},
        {ServerSearch, "serverSearch", TextId::kMenuServerSearch, {}},
        {Firmware, "firmware", TextId::kMenuFirmware, {}},
        {CommPara, "commPara", TextId::kMenuCommParameters, {}},
        {LoadFont, "loadFont", TextId::kMenuLoadFontFile, {}},
        {ModifyLocalIp, "modifyLocalIp", TextId::kMenuChangeLocalIp, {}},
        {LangChinese, "langChinese", TextId::kMenuLanguageChinese, {}},
        {LangTraditional, "langTraditional", TextId::kMenuLanguageTraditional, {}},
        {LangEnglish, "langEnglish", TextId::kMenuLanguageEnglish, {}},
        {LangJapanese, "langJapanese", TextId::kMenuLanguageJapanese, {}},
        {HelpTopics, "helpTopics", TextId::kMenuHelpTopics, {QKeySequence(QKeySequence::HelpContents)}},
        {TipOfDay, "tipOfDay", TextId::kMenuTipOfTheDay, {}},
        {CloseOption, "closeOption", TextId::kMenuCloseOption, {}},
        {About, "appAbout", TextId::kMenuAbout, {}},
        {ExtendLock, "extendLock", TextId::kMenuExtend, {}},
        {OpenSendLog, "openSendLog", TextId::kViewSendLog, {}},
        {TipSetting, "tipSetting", TextId::kSetTipTitle, {}},
        {Deadline, "deadline", TextId::kDeadlineCommand, {Key(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_T)}},
        {MacAddress, "macAddress", TextId::kMacCommand, {Key(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_H)}},
        {Options, "options", TextId::kOptionsCommand, {Key(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_C)}},
        {UsbSaveData, "usbSaveData", TextId::kUsbSaveData, {}},
        {StopCommand, "stopCommand", TextId::kStopCommand, {Key(Qt::Key_Escape)}},
    };
    return table;
}

// Null for an id outside the table, which includes the area-adding commands. A pointer returned
// stays valid, as the table is never changed.
const MainCommandInfo* FindMainCommand(int id)
{
    for (const MainCommandInfo& c : MainCommands()) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

// Commands without a rule, unknown ids included, count as enabled. That covers card commands such
// as PowerOn even when no screen is selected; CMainFrame::RunCardCommand looks for the screen
// itself and returns without one.
bool IsMainCommandEnabled(int id, const MainCommandState& state)
{
    switch (id) {
    case NetworkConfig:
    case ScreenTest:
    case ServerSearch:
    case LoadFont: return false;
    // Start and Stop use the same flag in opposite senses, so exactly one of them is enabled at a
    // time.
    case PreviewStart: return !state.previewing;
    case PreviewStop: return state.previewing;
    case UsbExport:
    case CommPara: return state.hasCurrentScreen;
    case StopCommand: return state.commandRunning;
    default: return true;
    }
}

bool IsMainCommandVisible(int id)
{
    return id != SystemReset;
}

// The parameter matters for power alone, where any nonzero value becomes 1: (CMD_POWER_ONOFF, 5)
// gives parameter 1 with the power-on texts, while (CMD_TIMING, 5) gives parameter 0.
CardCommandSpec CardCommandFor(int code, int param)
{
    switch (code) {
    case CMD_SET_PARA:
        return {code, 0, TextId::kSetParaSending, TextId::kSetParaDone, TextId::kSetParaFailed};
    case CMD_POWER_TIMING:
        return {code, 0, TextId::kPowerTimingSending, TextId::kPowerTimingDone, TextId::kPowerTimingFailed};
    case CMD_POWER_ONOFF:
        if (param)
            return {code, 1, TextId::kPowerOnSending, TextId::kPowerOnDone, TextId::kPowerOnFailed};
        return {code, 0, TextId::kPowerOffSending, TextId::kPowerOffDone, TextId::kPowerOffFailed};
    case CMD_TIMING: return {code, 0, TextId::kTimingSending, TextId::kTimingDone, TextId::kTimingFailed};
    case CMD_LIGHT: return {code, 0, TextId::kLightSending, TextId::kLightDone, TextId::kLightFailed};
    case CMD_DATA: return {code, 0, TextId::kSendDataSending, TextId::kSendDataDone, TextId::kSendDataFailed};
    case CMD_RESET: return {code, 0, TextId::kResetSending, TextId::kResetDone, TextId::kResetFailed};
    // The empty spec has code 0, which MakeCardCommand relies on to recognise an unknown code.
    default: return {};
    }
}

// The caller owns the object and starts it. A new card command needs a case both here and in
// CardCommandFor; with either one missing the result is null.
std::unique_ptr<CLedCmdObj> MakeCardCommand(CLedScreenObj* screen, int code, int param)
{
    const CardCommandSpec c = CardCommandFor(code, param);
    const int s = c.sendingTextId, ok = c.okTextId, fail = c.failTextId;
    // Switches on the spec's code, not the argument: an unknown code has become 0 and ends in the
    // default case, so 0 must not be used as a command code.
    switch (c.code) {
    case CMD_SET_PARA: return std::make_unique<CLedSetParaCmdObj>(screen, c.code, s, ok, fail);
    case CMD_POWER_TIMING: return std::make_unique<CLedPowerOnOffTimingCmdObj>(screen, c.code, s, ok, fail);
    // The one command that takes a parameter; c.param is already reduced to 0 or 1.
    case CMD_POWER_ONOFF: return std::make_unique<CLedPowerOnOffCmdObj>(screen, c.code, s, ok, fail, c.param);
    case CMD_TIMING: return std::make_unique<CLedTimingCmdObj>(screen, c.code, s, ok, fail);
    case CMD_LIGHT: return std::make_unique<CLedLightCmdObj>(screen, c.code, s, ok, fail);
    case CMD_DATA: return std::make_unique<CLedDataCmdObj>(screen, c.code, s, ok, fail);
    case CMD_RESET: return std::make_unique<CLedResetCmdObj>(screen, c.code, s, ok, fail);
    default: return nullptr;
    }
}

// Example: Brightness gives ClusterSend with CMD_LIGHT in mode 1, but Dialog with
// LedDialogKind::Brightness in mode 0. Nothing is started here; CMainFrame::RunRoute acts on the
// result.
CommandRoute RouteMainCommand(int id, int sendMode)
{
    // Any mode other than 1 is treated as single screen.
    const bool cluster = sendMode == 1;
    // Starts as Local, and an id without a case below keeps that; RunRoute does nothing for it, so
    // such a command has to be handled in CMainFrame::OnCommand before routing.
    CommandRoute r;
    // The same code and parameter serve both modes, only the receiver differs: PowerOn is
    // CMD_POWER_ONOFF with 1 for the current screen or for the cluster pane.
    auto card = [&](int code, int param) {
        r.kind = cluster ? CommandRoute::ClusterSend : CommandRoute::CardCommand;
        r.code = code;
        r.param = param;
    };
    auto dialog = [&](LedDialogKind kind, CommandRoute::Guard guard = CommandRoute::NoGuard) {
        r.kind = CommandRoute::Dialog;
        r.dialog = kind;
        r.guard = guard;
    };
    switch (id) {
    // ResetPara sends the parameters (CMD_SET_PARA) and is not the card reset, which is
    // SystemReset with CMD_RESET. CMainFrame asks for confirmation of ResetPara before it gets
    // here.
    case ResetPara: card(CMD_SET_PARA, 0); break;
    case SystemReset: card(CMD_RESET, 0); break;
    case Timing: card(CMD_TIMING, 0); break;
    case PowerOn: card(CMD_POWER_ONOFF, 1); break;
    case PowerOff: card(CMD_POWER_ONOFF, 0); break;
    // For a single screen the user goes through a dialog; for a cluster the command goes to the
    // pane without one. PowerTiming follows the same pattern.
    case Brightness:
        if (cluster)
            card(CMD_LIGHT, 0);
        else
            dialog(LedDialogKind::Brightness);
        break;
    case PowerTiming:
        if (cluster)
            card(CMD_POWER_TIMING, 0);
        else
            dialog(LedDialogKind::PowerTimetable);
        break;
    // A single screen gets a kind of its own instead of CardCommand, so that
    // CMainFrame::OnSendData can check SendDataRefusal before the command is made.
    case SendData:
        if (cluster)
            card(CMD_DATA, 0);
        else
            r.kind = CommandRoute::SendData, r.code = CMD_DATA;
        break;
    // A cluster search opens the card search dialog, a single one runs CLedSingleCardSearch in the
    // background.
    case SearchCard:
        if (cluster)
            dialog(LedDialogKind::CardSearch);
        else
            r.kind = CommandRoute::SingleSearch;
        break;
    // The guard makes CMainFrame ask for an access code before the dialog opens. For the screen
    // parameters either of two codes will do, and which one was entered is passed to the dialog as
    // `advanced`. Dialogs routed without a guard open at once.
    case SetScreenPara: dialog(LedDialogKind::ScreenPara, CommandRoute::GuardScreenPara); break;
    case CommPara: dialog(LedDialogKind::CommPara, CommandRoute::GuardCommPara); break;
    case MacAddress: dialog(LedDialogKind::Mac, CommandRoute::GuardAdvanced); break;
    case Deadline: dialog(LedDialogKind::Deadline, CommandRoute::GuardAdvanced); break;
    case Voice: dialog(LedDialogKind::Voice); break;
    case Firmware: dialog(LedDialogKind::Firmware); break;
    case ModifyLocalIp: dialog(LedDialogKind::ModifyLocalIp); break;
    case UsbSaveData: dialog(LedDialogKind::UsbSaveData); break;
    case TipOfDay: dialog(LedDialogKind::TipOfDay); break;
    case TipSetting: dialog(LedDialogKind::TipSetting); break;
    case CloseOption: dialog(LedDialogKind::CloseOption); break;
    case About: dialog(LedDialogKind::About); break;
    case Options: dialog(LedDialogKind::Options); break;
    default: break;
    }
    return r;
}

// Takes the screen non-const because the overlap check leaves its findings in the screen.
QString SendDataRefusal(CLedScreenObj& screen)
{
    // Checked first, so a screen with both problems reports the empty program, and the overlap
    // shows up at the next attempt.
    if (screen.HasEmptyProgram())
        return FormatText(LoadStr(TextId::kEmptyProgramsUnder), {screen.m_strName});
    // This call must come before m_strOverlapPrograms is read, since it collects the names that
    // the message lists under its first line.
    if (screen.FindOverlappingPrograms())
        return LoadStr(TextId::kOverlappingAreas) + QLatin1Char('\n') + screen.m_strOverlapPrograms;
    return QString();
}

// A card that can already use USB skips the question. For the others CMainFrame::OnUsbExport gives
// up the export unless the type dialog ends with OK.
bool UsbNeedsCardTypeDialog(int cardModel, int cardSeries)
{
    return !CLedUsbCardTypes::IsUsbCapable(cardModel, cardSeries);
}

// Changes the screen only; CMainFrame::OnCardFound marks the document modified and reloads the
// lists afterwards.
void ApplyFoundCard(const LedFoundCard& found, const QStringList& portNames, CLedScreenObj& target)
{
    // Without a found screen the card fields stay as they are. The copy comes before the
    // connection settings, so the connection on which the card answered wins over anything the
    // copy brings along.
    if (found.screen)
        CScreenCharescLogic::CopyToTemplate(*found.screen, target);
    // Any value other than 1 means serial. Each branch sets its own fields and leaves the other's
    // alone: a network result does not touch baud rate or port, a serial one does not touch the
    // address.
    if (found.network == 1) {
        target.m_nCommMode = COMM_MODE_NETWORK;
        target.m_strIpAddress = found.ip;
    } else {
        target.m_nCommMode = COMM_MODE_SERIAL;
        // The search reports baud rate and port as text, while the screen keeps indexes; the
        // port's is looked up in `portNames`, so the caller should pass the current port list.
        target.m_nBaudIndex = CScreenCharescLogic::BaudIndexOfText(found.baud);
        target.m_nComPort = CScreenCharescLogic::PortIndexOfName(found.port, portNames);
    }
}
