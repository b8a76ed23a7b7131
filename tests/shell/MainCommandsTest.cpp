// The command table of the main window, the cluster rows' texts, the found-card mapping,
// the access codes and the dialog factory, as tables.
#include "shell/MainCommands.h"
#include "cardsettings/LedAccessCodes.h"
#include "cardsettings/ScreenCharescLogic.h"
#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "common/TempHome.h"
#include "forms/LedDialogFactory.h"
#include "model/AreaKindTable.h"
#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/LedScreenRecord.h"

#include <gtest/gtest.h>

using namespace MainCmd;

// RouteMainCommand takes the send mode second: 0 is the single screen, 1 the cluster. For the card
// commands only the kind of route changes with the mode. Code and parameter have to stay the same,
// so PowerOn gives CMD_POWER_ONOFF with 1 on both roads.
TEST(MainCommandRouting, CardCommandsGoToTheCurrentScreenOrTheClusterByMode)
{
    const struct
    {
        int id;
        int code;
        int param;
    } card[] = {{ResetPara, CMD_SET_PARA, 0},
                {SystemReset, CMD_RESET, 0},
                {Timing, CMD_TIMING, 0},
                {PowerOn, CMD_POWER_ONOFF, 1},
                {PowerOff, CMD_POWER_ONOFF, 0}};
    for (const auto& c : card) {
        const CommandRoute single = RouteMainCommand(c.id, 0);
        EXPECT_EQ(single.kind, CommandRoute::CardCommand) << c.id;
        EXPECT_EQ(single.code, c.code) << c.id;
        EXPECT_EQ(single.param, c.param) << c.id;
        const CommandRoute cluster = RouteMainCommand(c.id, 1);
        EXPECT_EQ(cluster.kind, CommandRoute::ClusterSend) << c.id;
        EXPECT_EQ(cluster.code, c.code) << c.id;
        EXPECT_EQ(cluster.param, c.param) << c.id;
    }
    // Commands whose single-screen road is a dialog or a checked send.
    const struct
    {
        int id;
        CommandRoute::Kind single;
        int clusterCode;
    } mixed[] = {{Brightness, CommandRoute::Dialog, CMD_LIGHT},
                 {PowerTiming, CommandRoute::Dialog, CMD_POWER_TIMING},
                 {SendData, CommandRoute::SendData, CMD_DATA}};
    for (const auto& m : mixed) {
        // Single mode is held to the kind alone, because the card code matters only once the
        // command goes to the cluster. A brightness change is a dialog in mode 0 and a CMD_LIGHT
        // send in mode 1.
        EXPECT_EQ(RouteMainCommand(m.id, 0).kind, m.single) << m.id;
        const CommandRoute cluster = RouteMainCommand(m.id, 1);
        EXPECT_EQ(cluster.kind, CommandRoute::ClusterSend) << m.id;
        EXPECT_EQ(cluster.code, m.clusterCode) << m.id;
    }
    EXPECT_EQ(RouteMainCommand(Brightness, 0).dialog, LedDialogKind::Brightness);
    EXPECT_EQ(RouteMainCommand(PowerTiming, 0).dialog, LedDialogKind::PowerTimetable);
    // The card search turns the pattern round: the single screen starts a search directly, and the
    // cluster mode is the one that opens a dialog.
    EXPECT_EQ(RouteMainCommand(SearchCard, 0).kind, CommandRoute::SingleSearch);
    EXPECT_EQ(RouteMainCommand(SearchCard, 1).kind, CommandRoute::Dialog);
    EXPECT_EQ(RouteMainCommand(SearchCard, 1).dialog, LedDialogKind::CardSearch);
}

// The route only names the guard. Asking for the code is left to whoever carries the route out, so
// a dialog listed here with NoGuard opens without a prompt.
TEST(MainCommandRouting, DialogsAndTheirAccessCodesDoNotDependOnTheMode)
{
    const struct
    {
        int id;
        LedDialogKind dialog;
        CommandRoute::Guard guard;
    } table[] = {
        {SetScreenPara, LedDialogKind::ScreenPara, CommandRoute::GuardScreenPara},
        {CommPara, LedDialogKind::CommPara, CommandRoute::GuardCommPara},
        {MacAddress, LedDialogKind::Mac, CommandRoute::GuardAdvanced},
        {Deadline, LedDialogKind::Deadline, CommandRoute::GuardAdvanced},
        {Voice, LedDialogKind::Voice, CommandRoute::NoGuard},
        {Firmware, LedDialogKind::Firmware, CommandRoute::NoGuard},
        {ModifyLocalIp, LedDialogKind::ModifyLocalIp, CommandRoute::NoGuard},
        {UsbSaveData, LedDialogKind::UsbSaveData, CommandRoute::NoGuard},
        {Options, LedDialogKind::Options, CommandRoute::NoGuard},
        {CloseOption, LedDialogKind::CloseOption, CommandRoute::NoGuard},
        {TipOfDay, LedDialogKind::TipOfDay, CommandRoute::NoGuard},
        {About, LedDialogKind::About, CommandRoute::NoGuard},
    };
    for (const auto& t : table) {
        // Each row runs in both modes, so a mode check slipped into one of these entries fails
        // here even if the other mode still gives the right dialog and guard.
        for (int mode : {0, 1}) {
            const CommandRoute r = RouteMainCommand(t.id, mode);
            EXPECT_EQ(r.kind, CommandRoute::Dialog) << t.id;
            EXPECT_EQ(r.dialog, t.dialog) << t.id;
            EXPECT_EQ(r.guard, t.guard) << t.id;
        }
    }
    for (int id : {FileNew, EditCut, AddProgram, AlignUp, NetworkConfig, LoadFont})
        EXPECT_EQ(RouteMainCommand(id, 1).kind, CommandRoute::Local) << id;
}

TEST(MainCommandTable, EnableRulesVisibilityAndKeys)
{
    // The first flag stands for a running preview, the second for a current screen. The three
    // states are chosen so that withScreen differs from idle in the second flag alone.
    const MainCommandState idle{false, false};
    const MainCommandState previewing{true, true};
    const MainCommandState withScreen{false, true};
    // These commands stay disabled in both states, so neither a preview nor a current screen can
    // switch them on.
    for (int id : {NetworkConfig, ScreenTest, ServerSearch, LoadFont}) {
        EXPECT_FALSE(IsMainCommandEnabled(id, idle)) << id;
        EXPECT_FALSE(IsMainCommandEnabled(id, previewing)) << id;
    }
    EXPECT_TRUE(IsMainCommandEnabled(PreviewStart, idle));
    EXPECT_FALSE(IsMainCommandEnabled(PreviewStart, previewing));
    EXPECT_FALSE(IsMainCommandEnabled(PreviewStop, idle));
    EXPECT_TRUE(IsMainCommandEnabled(PreviewStop, previewing));
    // Going from idle to withScreen changes only the screen flag, which proves that these two
    // commands depend on having a current screen.
    for (int id : {UsbExport, CommPara}) {
        EXPECT_FALSE(IsMainCommandEnabled(id, idle)) << id;
        EXPECT_TRUE(IsMainCommandEnabled(id, withScreen)) << id;
    }
    // These are enabled with no current screen too, so an enabled action is no promise that there
    // is a screen to work on.
    for (int id : {SendData, Timing, ResetPara, SetScreenPara, Deadline})
        EXPECT_TRUE(IsMainCommandEnabled(id, idle)) << id;
    // Hidden does not mean removed: the routing test above still expects a CMD_RESET route for
    // SystemReset, so its table entry has to stay.
    EXPECT_FALSE(IsMainCommandVisible(SystemReset));
    EXPECT_TRUE(IsMainCommandVisible(Timing));

    // Hidden keys, and the keys that belong to the surface or the editing targets only.
    const struct
    {
        int id;
        const char* key;
        KeyScope scope;
    } keys[] = {
        {Deadline, "Ctrl+Alt+Shift+T", KeyScope::Window}, {MacAddress, "Ctrl+Alt+Shift+H", KeyScope::Window},
        {Options, "Ctrl+Alt+Shift+C", KeyScope::Window},  {SendData, "Ctrl+F", KeyScope::Window},
        {NetworkConfig, "Alt+N", KeyScope::Window},       {AlignUp, "Up", KeyScope::Surface},
        {AlignRight, "Right", KeyScope::Surface},         {EditDelete, "Del", KeyScope::EditTarget},
        {EditCopy, "Ctrl+C", KeyScope::EditTarget},       {EditPaste, "Ctrl+V", KeyScope::EditTarget},
        {EditCut, "Ctrl+X", KeyScope::EditTarget}};
    for (const auto& k : keys) {
        const MainCommandInfo* c = FindMainCommand(k.id);
        // Both checks are assertions because the lines after them dereference the pointer and take
        // the first key of the list. A missing command would otherwise crash the run instead of
        // failing it.
        ASSERT_NE(c, nullptr) << k.id;
        ASSERT_FALSE(c->keys.isEmpty()) << k.id;
        // Only the first key is compared, so a command may carry further keys without breaking
        // this test.
        EXPECT_EQ(c->keys.first(), QKeySequence(QString::fromLatin1(k.key))) << k.id;
        EXPECT_EQ(c->scope, k.scope) << k.id;
    }
    // Every command has a text and a unique name.
    QSet<QString> names;
    // The main window looks its actions up by these names, so two commands sharing one name could
    // not be told apart. The text check catches an id that has no string.
    for (const MainCommandInfo& c : MainCommands()) {
        EXPECT_FALSE(LoadStr(c.textId).isEmpty()) << c.name;
        EXPECT_FALSE(names.contains(QString::fromLatin1(c.name))) << c.name;
        names.insert(QString::fromLatin1(c.name));
    }
}

TEST(MainCommandTable, CardCommandTexts)
{
    const struct
    {
        // Each command has three texts, for sending, success and failure. Power on and off share
        // one code, so the parameter has to choose the set: 1 gives 4348 to 4350, 0 gives 4351 to
        // 4353.
        int code, param, sending, ok, fail;
    } table[] = {{CMD_SET_PARA, 0, 4357, 4358, 4359},    {CMD_POWER_TIMING, 0, 4382, 4383, 4384},
                 {CMD_POWER_ONOFF, 1, 4348, 4349, 4350}, {CMD_POWER_ONOFF, 0, 4351, 4352, 4353},
                 {CMD_TIMING, 0, 4318, 4319, 4320},      {CMD_LIGHT, 0, 4385, 4386, 4387},
                 {CMD_DATA, 0, 4315, 4316, 4317},        {CMD_RESET, 0, 4354, 4355, 4356}};
    for (const auto& t : table) {
        const CardCommandSpec c = CardCommandFor(t.code, t.param);
        EXPECT_EQ(c.code, t.code);
        EXPECT_EQ(c.sendingTextId, t.sending) << t.code;
        EXPECT_EQ(c.okTextId, t.ok) << t.code;
        EXPECT_EQ(c.failTextId, t.fail) << t.code;
    }
    EXPECT_EQ(CardCommandFor(CMD_POWER_ONOFF, 7).param, 1); // any non-zero value is "on"
    // A code without an entry comes back as a spec with code 0, and MakeCardCommand turns the same
    // case into a null pointer. Callers have to test for null before they start the command.
    EXPECT_EQ(CardCommandFor(0x55, 0).code, 0);
    CLedScreenObj screen("S", 64, 32);
    EXPECT_EQ(MakeCardCommand(&screen, 0x55, 0), nullptr);
}

// SendDataRefusal returns the reason not to send, and an empty string means the data may go. The
// screen is built up step by step here, so each stage meets the next check: no program, no area,
// overlapping areas, then nothing to refuse.
TEST(MainCommandTable, SendPreconditions)
{
    CLedScreenObj s("屏A", 64, 32);
    EXPECT_EQ(SendDataRefusal(s),
              QString::fromUtf16(u"屏A下的节目有的为空,请重新编辑后再发送!")); // no program
    CLedProgramObj* p = s.AddNewProgram();
    EXPECT_EQ(SendDataRefusal(s), QString::fromUtf16(u"屏A下的节目有的为空,请重新编辑后再发送!")); // no area
    CLedAreaObj* a = MakeArea(0, QStringLiteral("A1"), s.m_nCardSeries);
    CLedAreaObj* b = MakeArea(0, QStringLiteral("B1"), s.m_nCardSeries);
    // A covers columns 0 to 31 and rows 0 to 15, B covers columns 16 to 47 and rows 8 to 23. They
    // share columns 16 to 31 in rows 8 to 15, which is enough for a refusal.
    a->m_nX = 0, a->m_nY = 0, a->m_nWidth = 32, a->m_nHeight = 16;
    b->m_nX = 16, b->m_nY = 8, b->m_nWidth = 32, b->m_nHeight = 16;
    p->m_areas.AddHead(a);
    p->m_areas.AddHead(b);
    const QString overlap = SendDataRefusal(s);
    // The refusal starts with the general text on its own line. The program and both areas must be
    // named after it, so the user can find the clash.
    EXPECT_TRUE(overlap.startsWith(LoadStr(TextId::kOverlappingAreas) + "\n")) << overlap.toStdString();
    EXPECT_TRUE(overlap.contains(p->m_strName));
    EXPECT_TRUE(overlap.contains("A1") && overlap.contains("B1"));
    // B now starts at column 32, right after A's last column 31. Areas that only touch do not
    // overlap, and the send is allowed.
    b->m_nX = 32;
    EXPECT_EQ(SendDataRefusal(s), QString());
}

TEST(ClusterRows, ModeAndParameterTexts)
{
    // The port names come from this provider instead of the machine, so the expected texts hold on
    // any computer. Only index 2 has a name, which is why m_nComPort is set to 2 below.
    SetSerialPortNameProvider([](int i) { return i == 2 ? QStringLiteral("/dev/ttyUSB0") : QString(); });
    CLedScreenObj s("S", 64, 32);
    s.m_nComPort = 2;
    s.m_strTerminalImei = "860001";
    s.m_strIpAddress = "10.0.0.9";
    s.m_nPort = 5006;
    s.m_strTerminalId = "QV-GP000007";
    const struct
    {
        int mode;
        int baud;
        const char16_t* modeText;
        const char* param;
    } table[] = {
        {0, 0, u"串口通讯", "/dev/ttyUSB0 : 9600"},
        {0, 1, u"串口通讯", "/dev/ttyUSB0 : 28800"},
        {0, 2, u"串口通讯", "/dev/ttyUSB0 : 57600"},
        {0, 3, u"串口通讯", "/dev/ttyUSB0 : 115200"},
        {0, 9, u"串口通讯", "/dev/ttyUSB0 : 9600"},
        {1, 0, u"QV-GPRS", "860001"},
        {2, 0, u"网口通讯", "10.0.0.9 : 5006"},
        {3, 0, u"单机直连", "255.255.255.255 : 5005"},
        {4, 0, u"GPRS通讯", "QV-GP000007"},
        {5, 0, u"网络服务器", ""},
        {9, 0, u"", ""},
    };
    for (const auto& t : table) {
        s.m_nCommMode = t.mode;
        s.m_nBaudIndex = t.baud;
        EXPECT_EQ(CLedScreenRecord::ModeText(s), QString::fromUtf16(t.modeText)) << t.mode;
        EXPECT_EQ(CLedScreenRecord::ParamText(s), QString::fromLatin1(t.param)) << t.mode << " " << t.baud;
    }
    // The provider is global state, so it is taken out again before other tests ask for port
    // names.
    SetSerialPortNameProvider(nullptr);
    const char* states[] = {"SEND_NONE", "WAIT_SENDING", "SENDING", "SEND_SUC", "SEND_ERR", "SEND_NONE"};
    // Index 5 lies past the five known states and has to fall back to SEND_NONE, as the negative
    // index below does.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(CLedScreenRecord::IconStateText(i), QString::fromLatin1(states[i]));
    EXPECT_EQ(CLedScreenRecord::IconStateText(-1), "SEND_NONE");

    // The tick's tool-tips in the English interface's words.
    QHash<int, QString> english;
    // Reading only fills the map; the texts take effect with InstallTexts.
    ASSERT_TRUE(StringTable::ReadLanguageFile(QStringLiteral(KORV_LANGUAGE_DIR "/English.xml"), &english));
    StringTable::InstallTexts(english);
    struct Builtin
    {
        // The installed texts are shared by the whole process. Restoring them in a destructor
        // covers every way out of the test, so later tests find the built-in texts again.
        ~Builtin() { StringTable::ResetToBuiltin(); }
    } builtinAfterwards;
    // The last argument is the send state. State 3 is what the icon column's tool-tip reports as
    // SEND_SUC at the end.
    CLedScreenRecord row(s, true, 3);
    EXPECT_TRUE(row.IsTicked());
    EXPECT_EQ(row.text(CLedScreenRecord::COL_NAME), "S");
    EXPECT_EQ(row.toolTip(CLedScreenRecord::COL_TICK), "Check State: Checked");
    row.SetTicked(false);
    EXPECT_EQ(row.toolTip(CLedScreenRecord::COL_TICK), "Check State: Unchecked");
    EXPECT_EQ(row.toolTip(CLedScreenRecord::COL_ICON), "SEND_SUC");
}

TEST(FoundCard, FieldMappingBaudAndPort)
{
    const struct
    {
        const char* baud;
        int index;
    } bauds[] = {{"9600", 0}, {"28800", 1}, {"57600", 2}, {"115200", 3}, {"19200", 2}, {"", 2}};
    // A rate that is not in the list, or no rate at all, becomes index 2, the entry for 57600.
    // This differs from the row text above, where an index out of range is shown as 9600.
    for (const auto& b : bauds)
        EXPECT_EQ(CScreenCharescLogic::BaudIndexOfText(b.baud), b.index) << b.baud;
    EXPECT_EQ(CScreenCharescLogic::PortIndexOfName("COM3", {"COM1", "COM3"}), 1);
    EXPECT_EQ(CScreenCharescLogic::PortIndexOfName("/dev/ttyUSB0", {"/dev/ttyS0", "/dev/ttyUSB0"}), 1);
    // 20 is the answer for a port that was not found. It cannot be mistaken for a real index,
    // since the accepted ones run from 0 to 19.
    EXPECT_EQ(CScreenCharescLogic::PortIndexOfName("COM9", {"COM1", "COM3"}), 20);
    // An empty name counts as not found even when the list itself holds an empty entry.
    EXPECT_EQ(CScreenCharescLogic::PortIndexOfName("", {""}), 20);
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("P%1").arg(i);
    EXPECT_EQ(CScreenCharescLogic::PortIndexOfName("P25", many), 20); // only the first twenty ports count

    CLedScreenObj found("F", 64, 32);
    found.m_nCardSeries = 2;
    found.m_nCardModel = 42;
    found.m_nWidth = 384;
    found.m_nHeight = 48;
    found.m_nColorType = 0;
    found.m_nScanMode = 3;
    found.m_nRowOrder = 0;
    found.m_nOePolarity = 1;
    CLedScreenObj target("T", 64, 32);
    // The name belongs to the user's screen and not to the card, so copying the card's properties
    // has to leave it alone.
    target.m_strName = "keep";
    CScreenCharescLogic::CopyToTemplate(found, target);
    EXPECT_EQ(target.m_nCardSeries, 2);
    EXPECT_EQ(target.m_nCardModel, 42);
    EXPECT_EQ(target.m_nWidth, 384);
    EXPECT_EQ(target.m_nHeight, 48);
    EXPECT_EQ(target.m_nScanMode, 3);
    EXPECT_EQ(target.m_nRowOrder, 0);
    EXPECT_EQ(target.m_nOePolarity, 1);
    EXPECT_EQ(target.m_strName, "keep");

    found.m_nWidth = 20000; // no size reported
    found.m_nColorType = 2; // an unknown colour type: the fields take their defaults
    CScreenCharescLogic::CopyToTemplate(found, target);
    // The bad width alone resets the whole size: the found height is still 48, yet the target gets
    // 32 along with the width of 64.
    EXPECT_EQ(target.m_nWidth, 64);
    EXPECT_EQ(target.m_nHeight, 32);
    EXPECT_EQ(target.m_nColorType, 0);
    // The found screen still carries 3, 1 and 0 for these fields, and the target held the same
    // values from the first copy. So the defaults are really written, and the default row order is
    // 1, not 0.
    EXPECT_EQ(target.m_nScanMode, 0);
    EXPECT_EQ(target.m_nOePolarity, 0);
    EXPECT_EQ(target.m_nRowOrder, 1);

    LedFoundCard net;
    net.screen = std::make_shared<CLedScreenObj>("N", 64, 32);
    net.network = 1;
    net.ip = "127.0.0.7";
    // A network card needs no port list, so an empty one is passed.
    ApplyFoundCard(net, {}, target);
    EXPECT_EQ(target.m_nCommMode, COMM_MODE_NETWORK);
    EXPECT_EQ(target.m_strIpAddress, "127.0.0.7");
    LedFoundCard serial;
    serial.screen = net.screen;
    serial.port = "COM3";
    serial.baud = "115200";
    // The target is still in network mode from the step before, so this also shows the switch back
    // to serial. COM3 is second in the list and gives port index 1, and 115200 gives baud index 3.
    ApplyFoundCard(serial, {"COM1", "COM3"}, target);
    EXPECT_EQ(target.m_nCommMode, COMM_MODE_SERIAL);
    EXPECT_EQ(target.m_nBaudIndex, 3);
    EXPECT_EQ(target.m_nComPort, 1);

    const struct
    {
        int model, series;
        bool asks;
    } usb[] = {{5, 0, false},  {6, 0, false},  {7, 0, false}, {10, 0, false}, {18, 1, false},
               {23, 1, false}, {40, 2, false}, {4, 0, true},  {16, 1, true},  {24, 1, true}};
    // The series alone cannot decide: models 5 and 4 are both in series 0, but only 4 asks for the
    // card type.
    for (const auto& u : usb)
        EXPECT_EQ(UsbNeedsCardTypeDialog(u.model, u.series), u.asks) << u.model;
}

TEST(AccessCodes, ConstantTimeMatchDefaultsAndGrowingDelay)
{
    const struct
    {
        const char* typed;
        const char* code;
        bool equal;
    } table[] = {{"403", "403", true},        {"40", "403", false},       {"4031", "403", false},
                 {"TORMIQ", "tormiq", false}, {"tormiq", "tormiq", true}, {"", "", false},
                 {"", "736", false}};
    // The whole text has to match, including its case: neither a shorter nor a longer entry
    // passes. Two empty strings are unequal on purpose, so an empty code can never open anything.
    for (const auto& t : table)
        EXPECT_EQ(CLedAccessCodes::Equal(QString::fromLatin1(t.typed), QString::fromLatin1(t.code)), t.equal)
            << t.typed << " " << t.code;
    // The screen-parameter prompt: the advanced-settings code reports itself as the second code.
    auto m = CLedAccessCodes::Check("736", "403", "736");
    EXPECT_TRUE(m.ok);
    EXPECT_TRUE(m.second);
    m = CLedAccessCodes::Check("403", "403", "736");
    EXPECT_TRUE(m.ok);
    EXPECT_FALSE(m.second);
    // The guard for the advanced settings passes its code in both places, so the first code has to
    // win when both match.
    m = CLedAccessCodes::Check("736", "736", "736"); // one code given twice
    EXPECT_TRUE(m.ok);
    EXPECT_FALSE(m.second);
    EXPECT_FALSE(CLedAccessCodes::Check("", "403", "736").ok);

    const int delays[] = {0, 1000, 2000, 4000, 8000, 16000, 30000, 30000};
    // The delay starts at one second after the first wrong entry and doubles up to 16000. The
    // sixth would be 32000 and is cut to the limit of 30000.
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(CLedAccessCodes::DelayMs(n), delays[n]) << n;
    // Plain doubling would overflow an int long before this count, so the limit has to hold for
    // huge counts as well.
    EXPECT_EQ(CLedAccessCodes::DelayMs(1000000), 30000);

    TempHome home;
    const QString profile = home.filePath("Profile.ini");
    // The profile has not been written yet, so these are the built-in codes.
    EXPECT_EQ(CLedAccessCodes::Code(CLedAccessCodes::ScreenPara, profile), "403");
    EXPECT_EQ(CLedAccessCodes::Code(CLedAccessCodes::Advanced, profile), "736");
    EXPECT_EQ(CLedAccessCodes::Code(CLedAccessCodes::CommPara, profile), "tormiq");
    CIniFile ini(profile);
    ini.SetString("AccessCodes", "Advanced", "9182");
    ini.SetString("AccessCodes", "ScreenParameter", "");
    // Code is given the file's path and not this object, so the new values count only once they
    // are saved.
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(CLedAccessCodes::Code(CLedAccessCodes::Advanced, profile), "9182");
    EXPECT_EQ(CLedAccessCodes::Code(CLedAccessCodes::ScreenPara, profile), "403"); // empty is never a code
}

TEST(DialogFactory, UnregisteredDialogsSayNotAvailable)
{
    CLedDialogFactory f;
    QStringList messages;
    // The sink collects the texts the factory would otherwise show, so the test can count them.
    f.SetMessageSink([&](QWidget*, const QString& text) { messages << text; });
    EXPECT_FALSE(f.IsAvailable(LedDialogKind::Brightness));
    EXPECT_EQ(f.Open(LedDialogKind::Brightness, {}), CLedDialogFactory::kNotAvailable);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf16(u"调亮"))) << messages[0].toStdString();

    // -1 means the opener never ran, which a plain false could not show.
    int seenAdvanced = -1;
    f.Register(LedDialogKind::Brightness, [&](const LedDialogRequest& r) {
        seenAdvanced = r.advanced;
        return int(CLedDialogFactory::kOk);
    });
    LedDialogRequest r;
    r.advanced = true;
    EXPECT_EQ(f.Open(LedDialogKind::Brightness, r), CLedDialogFactory::kOk);
    EXPECT_EQ(seenAdvanced, 1);
    // The count is still 1 from the first try: a dialog that opens adds no message.
    EXPECT_EQ(messages.size(), 1);
    // Registering a null opener takes the dialog out again. The main window's tests rely on this
    // to keep real dialogs and searches from running.
    f.Register(LedDialogKind::Brightness, nullptr);
    EXPECT_FALSE(f.IsAvailable(LedDialogKind::Brightness));
    // Every kind names itself in its message.
    for (int k = int(LedDialogKind::ScreenPara); k <= int(LedDialogKind::RichTextEditor); ++k) {
        // The loop walks the enum by number, so a kind placed after RichTextEditor is not covered
        // until the upper bound moves. The second check keeps a kind from passing with the general
        // error text as its title.
        EXPECT_FALSE(LoadStr(CLedDialogFactory::TitleTextId(LedDialogKind(k))).isEmpty()) << k;
        EXPECT_NE(CLedDialogFactory::TitleTextId(LedDialogKind(k)), TextId::kUnknownError) << k;
    }
}
