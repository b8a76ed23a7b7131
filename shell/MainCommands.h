#pragma once

#include "forms/LedDialogFactory.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CLedCmdObj;
class CLedScreenObj;

// The command ids of the main window (menu, toolbars, keys).
namespace MainCmd {
enum : int
{
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    AppExit = 57665,
    SetScreenPara = 32776,
    ResetPara = 32890,
    SystemReset = 32886,
    Timing = 32862,
    Brightness = 32863,
    PowerTiming = 32880,
    PowerOn = 32864,
    PowerOff = 32865,
    SendData = 32866,
    Voice = 32976,
    SearchCard = 32980,
    EditDelete = 32808,
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    PreviewStart = 32848,
    PreviewStop = 32850,
    AddProgram = 32779,
    AlignUp = 32816,
    AlignDown = 32817,
    AlignLeft = 32818,
    AlignRight = 32819,
    NetworkConfig = 32954,
    ScreenTest = 32964,
    UsbExport = 32969,
    ServerSearch = 32966,
    Firmware = 32947,
    CommPara = 32968,
    LoadFont = 32982,
    ModifyLocalIp = 32991,
    LangChinese = 32771,
    LangTraditional = 32772,
    LangEnglish = 32773,
    LangJapanese = 32952,
    HelpTopics = 57667,
    TipOfDay = 32841,
    CloseOption = 32943,
    About = 57664,
    ExtendLock = 32944,
    OpenSendLog = 4310,
    TipSetting = 4312,
    Deadline = 117,
    MacAddress = 32959,
    Options = 32993,
    UsbSaveData = 32956,
    StopCommand = 32998, // stops the card commands running for the current screen
};
} // namespace MainCmd

// Where a command's key works.
enum class KeyScope
{
    Window,     // anywhere in the main window
    Surface,    // the design surface only (arrow keys)
    EditTarget, // the design surface and the screen tree, never inside text fields
};

// One command of the main window: its id, the action's object name, its text id and keys.
struct MainCommandInfo
{
    int id;
    const char* name;
    int textId;
    QList<QKeySequence> keys;
    KeyScope scope = KeyScope::Window;
};

// Every command of the main window with a text (the area-adding commands excepted: one per
// area kind, named "addArea<type>").
const QList<MainCommandInfo>& MainCommands();
const MainCommandInfo* FindMainCommand(int id);

// What the enable rules look at.
struct MainCommandState
{
    bool previewing = false;
    bool hasCurrentScreen = false;
    bool commandRunning = false; // a card command of the current screen runs
};
bool IsMainCommandEnabled(int id, const MainCommandState& state);
// The system reset item exists but is never shown.
bool IsMainCommandVisible(int id);

// A card command: code and parameter with the ids of its three status texts.
struct CardCommandSpec
{
    int code = 0;
    int param = 0;
    int sendingTextId = 0;
    int okTextId = 0;
    int failTextId = 0;
};
// By code (and, for power, the parameter: 1 on, 0 off); code 0 for an unknown code.
CardCommandSpec CardCommandFor(int code, int param);

// The card command object for a code on a screen (not started); null for an unknown code.
std::unique_ptr<CLedCmdObj> MakeCardCommand(CLedScreenObj* screen, int code, int param);

// What a command does in the current send mode (0 single screen, 1 cluster).
struct CommandRoute
{
    enum Kind
    {
        Local,       // handled by the window itself (files, editing, preview, ...)
        CardCommand, // a card command on the current screen
        ClusterSend, // the code and parameter go to the cluster-send pane
        Dialog,      // a dialog through the factory
        SendData,    // the checked data send of the current screen
        SingleSearch // the single-screen card search
    };
    Kind kind = Local;
    int code = 0;
    int param = 0;
    LedDialogKind dialog = LedDialogKind::About;
    // The access-code prompt in front of the dialog.
    enum Guard
    {
        NoGuard,
        GuardScreenPara, // the screen-parameter code or the advanced-settings code
        GuardAdvanced,   // the advanced-settings code
        GuardCommPara,   // the communication-parameter code
    };
    Guard guard = NoGuard;
};
CommandRoute RouteMainCommand(int id, int sendMode);

// Why a screen's programs cannot be sent (empty when they can): an empty program, or
// areas overlapping inside programs (whose names the screen collects).
QString SendDataRefusal(CLedScreenObj& screen);

// Whether the USB export asks for the card type first.
bool UsbNeedsCardTypeDialog(int cardModel, int cardSeries);
// Applies a single-screen search result: the card fields (the card search dialog's copy
// rule), then network (mode 2 and the
// address) or serial (mode 0, baud index and port index from `portNames`).
void ApplyFoundCard(const LedFoundCard& found, const QStringList& portNames, CLedScreenObj& target);
