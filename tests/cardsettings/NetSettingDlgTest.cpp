// The card network settings against simulated cards on loopback: broadcasts go to
// 127.255.255.255, every port is an ephemeral one.
#include "SettingsTestUtil.h"

#include "cardsettings/LedNetSettingDlg.h"
#include "cardsettings/SettingsDialogs.h"
#include "comm/commands/LedNetConfigQuery.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/XorChecksum.h"
#include "common/RecordingNotifier.h"
#include "common/TempHome.h"
#include "forms/DataExchange.h"
#include "forms/LedDialogFactory.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "sim/SimCard.h"
#include "sim/SimSearchLink.h"
#include "sim/SimUdpLink.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace settingstest;

namespace {

std::string Hex(const QByteArray& b)
{
    return b.toHex(' ').toUpper().toStdString();
}

// Returns a bound UDP socket that the caller must close, or -1 when binding fails. Bound to the
// broadcast address, the socket hears what is sent to that address on the port.
int BoundUdp(const char* address, int port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int one = 1;
    // Has to come before bind, because the option is looked at when the address is claimed.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr(address);
    a.sin_port = htons(uint16_t(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Cards of the test's own on loopback: they hear the configuration broadcast on the card
// port and answer with a script, each answer an 8-byte modify-IP answer from its card's
// address on the card port.
class ScriptedCards
{
public:
    struct Line
    {
        const char* address;
        int status; // 1 took the address, 0 refused
    };

    // The sockets are bound here on the calling thread, so a broadcast sent right after
    // construction waits in the socket even if the thread has not reached poll yet. An address
    // that occurs twice in the script gets one socket, which makes both answers come from the same
    // sender.
    ScriptedCards(int port, std::vector<Line> script) : m_script(std::move(script))
    {
        m_hear = BoundUdp("127.255.255.255", port);
        for (const Line& l : m_script)
            if (!m_from.count(l.address))
                m_from[l.address] = BoundUdp(l.address, port);
        // Started last: Run uses the sockets and the map without a lock, which works because they
        // are filled before the thread exists and not changed while it runs.
        m_thread = std::thread([this] { Run(); });
    }
    ~ScriptedCards()
    {
        // The join comes before the closes so that Run does not lose a socket in use. If no
        // broadcast arrives, it can wait for the ten seconds of the poll.
        m_thread.join();
        for (const auto& [address, fd] : m_from)
            close(fd);
        close(m_hear);
    }
    // False when one of the binds failed, as on a system without the extra loopback addresses; the
    // test then skips.
    bool IsReady() const
    {
        for (const auto& [address, fd] : m_from)
            if (fd < 0)
                return false;
        return m_hear >= 0;
    }

private:
    void Run()
    {
        pollfd p{m_hear, POLLIN, 0};
        if (m_hear < 0 || poll(&p, 1, 10000) != 1)
            return;
        uint8_t frame[512];
        sockaddr_in pc{};
        socklen_t len = sizeof pc;
        // The content of the frame is not looked at. What counts is the sender's address, since
        // the dialog's local port is chosen by the system and can be learnt just from the
        // datagram.
        if (recvfrom(m_hear, frame, sizeof frame, 0, reinterpret_cast<sockaddr*>(&pc), &len) < 0)
            return;
        for (const Line& l : m_script) {
            // Length 8 at byte 2, the command at byte 4 and the status at byte 6. The last byte is
            // filled in afterwards because it is the XOR of the other seven.
            uint8_t answer[8] = {0x01, 0x00, 8, 0, CMD_MODIFY_IP, 0, uint8_t(l.status), 0};
            answer[7] = XorChecksum(answer, 7);
            // Sent through the card's own socket, so the dialog sees the card's address and the
            // card port as the sender.
            sendto(m_from[l.address], answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&pc), len);
            // The pause keeps the answers apart and in script order, which matters where the last
            // answer of a sender decides.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::vector<Line> m_script;
    int m_hear = -1;
    std::map<std::string, int> m_from;
    std::thread m_thread;
};

class NetSettingDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ini = DataPath("SysConfig.ini");
        WritePrivateProfileString("Network", "BroadcastAddress", "127.255.255.255", m_ini);
        // Port 0 lets the system pick a free local port, so tests do not collide with each other
        // or with a running program.
        WritePrivateProfileString("Network", "DirectLocalPort", "0", m_ini);
        // A free port where nobody listens yet. Tests with a simulated packet card write that
        // card's port over it; the classic tests read their port back and bind the simulation to
        // it.
        WritePrivateProfileString("Network", "DirectCardPort", QString::number(FreeUdpPort()), m_ini);
        WritePrivateProfileString("Network", "ClassicConfigPort", QString::number(FreeUdpPort()), m_ini);
        // Texts from failed field checks go into the list instead of a message box that would wait
        // for a click. The sink holds a pointer to this fixture.
        CDataExchange::SetMessageSink([this](QWidget*, const QString& text) { m_checkMessages << text; });
    }
    // The sink is global and refers to the fixture, so it has to be cleared before the fixture is
    // destroyed.
    void TearDown() override { CDataExchange::SetMessageSink({}); }

    // Sets the card fields, presses "配置" and answers the one-card question with OK.
    void Configure(CLedNetSettingDlg& dlg, const QString& ip, const QString& port)
    {
        dlg.findChild<QLineEdit*>("cardIp")->setText(ip);
        dlg.findChild<QLineEdit*>("port")->setText(port);
        bool finished = false;
        // Connected before the click, so a signal that comes early is not missed.
        auto c = QObject::connect(&dlg, &CLedNetSettingDlg::ConfigureFinished, [&] { finished = true; });
        dlg.ConfigureButton()->click();
        m_question = Answer(&dlg, QMessageBox::Ok);
        // A fatal failure here leaves Configure but not the test that called it, whose later
        // checks still run.
        ASSERT_TRUE(WaitFor([&] { return finished; }));
        // The handler refers to a local variable, while the dialog lives on and may be configured
        // again.
        QObject::disconnect(c);
    }

    TempHome m_home;
    RecordingNotifier m_notifier;
    QString m_ini;
    QStringList m_checkMessages;
    QString m_question;
};

} // namespace

TEST_F(NetSettingDlgTest, PacketCardConfirmsAndTheScreenTakesTheNewAddress)
{
    SimCard card;
    SimUdpLink link(card);
    if (!link.HasBroadcast())
        GTEST_SKIP() << "no loopback broadcast here";
    // Replaces the unused port from SetUp with the one the simulated card listens on; without this
    // the broadcast would reach nobody.
    WritePrivateProfileString("Network", "DirectCardPort", QString::number(link.Port()), m_ini);

    // Opened through the factory as the network page opens it, with its screen.
    CLedScreenObj screen(QStringLiteral("屏1"), 128, 32);
    screen.SetCardModel(16);
    screen.m_strIpAddress = QStringLiteral("192.168.0.50");
    screen.m_nPort = 5005;
    // Guards the premise of the test: with series 0 the dialog would not take the packet-card path
    // checked below.
    ASSERT_NE(screen.m_nCardSeries, 0);
    CLedDialogFactory factory;
    RegisterSettingsDialogs(factory);
    QString status, shownIp, question;
    // Open blocks in a modal loop, so the steps are queued beforehand and run inside that loop,
    // where the dialog can be found as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CLedNetSettingDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // Read before Configure types another address over it.
        shownIp = dlg->findChild<QLineEdit*>("cardIp")->text();
        Configure(*dlg, "192.168.0.77", "6001");
        status = dlg->StatusLabel()->text();
        // Ends the modal loop; without it Open would not return. The texts are copied out first
        // because the checks run after the dialog has closed.
        dlg->reject();
    });
    LedDialogRequest request;
    request.screen = &screen;
    const int result = factory.Open(LedDialogKind::NetSettings, request);

    EXPECT_EQ(shownIp, "192.168.0.50"); // the screen's address, not [NET_IP] IP
    EXPECT_EQ(m_question, LoadStr(TextId::kNetOnlyOneCard));
    EXPECT_TRUE(status.startsWith(LoadStr(TextId::kNetConfigOk))) << status.toStdString();
    EXPECT_TRUE(status.contains("127.0.0.1")) << status.toStdString(); // who answered
    // The dialog was closed with reject, yet the result is kOk: what counts is that the card
    // confirmed the new address, not how the dialog was closed.
    EXPECT_EQ(result, int(CLedDialogFactory::kOk));
    EXPECT_EQ(screen.m_strIpAddress, "192.168.0.77");
    EXPECT_EQ(screen.m_nPort, 6001);
    // The card got the packet-card frame with mask and gateway.
    const SimCardState st = card.State();
    // 77 is 4D hex. Mask and gateway below were not typed by the test; they are the values the
    // dialog already held.
    EXPECT_EQ(Hex(st.ip), "C0 A8 00 4D");
    EXPECT_EQ(st.ipPort, 6001);
    EXPECT_EQ(Hex(st.netMask), "FF FF FF 00");
    EXPECT_EQ(Hex(st.netGateway), "C0 A8 00 01");
    // The input is remembered, the hand-over flag is gone.
    EXPECT_EQ(GetPrivateProfileString("NET_IP", "IP", "", m_ini), "192.168.0.77");
    EXPECT_EQ(GetPrivateProfileString("NET_IP", "PORT", "", m_ini), "6001");
    // The default text "absent" tells a missing key from one that is present but empty.
    EXPECT_EQ(GetPrivateProfileString("NET_IP", "ENABLE", "absent", m_ini), "absent");
}

TEST_F(NetSettingDlgTest, AnswersFromElsewhereAndRefusalsAreNotConfirmations)
{
    SimCard card;
    SimUdpLink link(card);
    if (!link.HasBroadcast())
        GTEST_SKIP() << "no loopback broadcast here";
    WritePrivateProfileString("Network", "DirectCardPort", QString::number(link.Port()), m_ini);

    // The card's answer comes from another port: a forgery as far as the dialog knows.
    link.SetAnswersFromStranger(true);
    CLedNetSettingDlg dlg;
    // A series other than 0 selects the packet card, whose answer can confirm the change; the
    // classic tests leave this field alone.
    dlg.m_nCardSeries = 1;
    dlg.show();
    Configure(dlg, "192.168.0.78", "5005");
    EXPECT_EQ(dlg.StatusLabel()->text(), LoadStr(TextId::kNetConfigFailed));
    EXPECT_FALSE(dlg.Result().confirmed);
    // One datagram did go out, so the failure above comes from ignoring the answer and not from a
    // frame that was not sent.
    EXPECT_EQ(link.Datagrams(), 1);

    // A card that answers with status 0 did not take the address.
    link.SetAnswersFromStranger(false);
    // From here the answer comes from the right port and is well formed, so status 0 is the one
    // reason left to fail.
    card.AddRule({SimFrameKind::Query, -1, 0x24, SimReply::Refuse, 0});
    Configure(dlg, "192.168.0.78", "5005");
    // Compared by its start, because a refusal may add details after the text, while the
    // unanswered case above must match exactly.
    EXPECT_TRUE(dlg.StatusLabel()->text().startsWith(LoadStr(TextId::kNetConfigFailed)));
    EXPECT_FALSE(dlg.Result().confirmed);
}

TEST_F(NetSettingDlgTest, TwoCardsAnsweringAreReported)
{
    SimCard a, b;
    // Both cards share one port on different loopback addresses, so a single broadcast reaches the
    // two of them.
    const int port = FreeUdpPort();
    SimUdpLink first(a, "127.0.0.2", port);
    SimUdpLink second(b, "127.0.0.3", port);
    if (!first.HasBroadcast() || !second.HasBroadcast())
        GTEST_SKIP() << "no loopback broadcast here";
    WritePrivateProfileString("Network", "DirectCardPort", QString::number(port), m_ini);

    CLedNetSettingDlg dlg;
    dlg.m_nCardSeries = 2;
    dlg.show();
    dlg.findChild<QLineEdit*>("cardIp")->setText("192.168.0.79");
    bool finished = false;
    QObject::connect(&dlg, &CLedNetSettingDlg::ConfigureFinished, [&] { finished = true; });
    dlg.ConfigureButton()->click();
    Answer(&dlg, QMessageBox::Ok);
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    // A second box, after the one-card question: the warning is up once ConfigureFinished has been
    // seen, and it must name both senders.
    const QString warning = Answer(&dlg, QMessageBox::Ok);
    EXPECT_TRUE(warning.contains("127.0.0.2") && warning.contains("127.0.0.3")) << warning.toStdString();
    // Several cards are a warning, not a failure, since each of them took the address.
    EXPECT_TRUE(dlg.StatusLabel()->text().startsWith(LoadStr(TextId::kNetConfigOk)));
}

// Answers are judged by sender: repeats from one address are one answer, a sender's verdict
// is its last answer, and "several cards" are several addresses that took the address.
TEST(NetConfigAnswers, JudgedBySender)
{
    using F = CLedNetConfigFrames;
    const QString a = QStringLiteral("127.0.0.2"), b = QStringLiteral("127.0.0.3");
    struct Case
    {
        const char* name;
        std::vector<CLedNetConfigQuery::Received> answers;
        F::Answer answer;
        QStringList accepted, refused;
    };
    // In the last row the first card answers again after the second, yet it is listed once and in
    // its first place. In the row before it, one card that accepted is enough for an overall
    // Accepted, while the refusal is still listed.
    const Case cases[] = {
        {"none", {}, F::NotAnAnswer, {}, {}},
        {"one card answering twice", {{a, F::Accepted}, {a, F::Accepted}}, F::Accepted, {a}, {}},
        {"refused, then accepted", {{a, F::Refused}, {a, F::Accepted}}, F::Accepted, {a}, {}},
        {"accepted, then refused", {{a, F::Accepted}, {a, F::Refused}}, F::Refused, {}, {a}},
        {"one refused, another accepted", {{a, F::Refused}, {b, F::Accepted}}, F::Accepted, {b}, {a}},
        {"two cards", {{a, F::Accepted}, {b, F::Accepted}, {a, F::Accepted}}, F::Accepted, {a, b}, {}},
    };
    for (const Case& c : cases) {
        // Judge works on a plain list of answers, so these rules are checked without sockets or a
        // dialog.
        const CLedNetConfigQuery::Verdict v = CLedNetConfigQuery::Judge(c.answers);
        EXPECT_EQ(v.answer, c.answer) << c.name;
        EXPECT_EQ(v.accepted, c.accepted) << c.name;
        EXPECT_EQ(v.refused, c.refused) << c.name;
    }
}

TEST_F(NetSettingDlgTest, RepeatedAndChangedAnswersAreOneCardsVerdict)
{
    struct Case
    {
        const char* name;
        std::vector<ScriptedCards::Line> script;
        const char* answeredBy;
    };
    // The second row shows that the dialog keeps listening after a refusal: the acceptance follows
    // 20 ms later from the same address and must win.
    const Case cases[] = {
        {"one card answering twice", {{"127.0.0.2", 1}, {"127.0.0.2", 1}}, "127.0.0.2"},
        {"refused, then accepted", {{"127.0.0.2", 0}, {"127.0.0.2", 1}}, "127.0.0.2"},
        {"one refused, another accepted", {{"127.0.0.2", 0}, {"127.0.0.3", 1}}, "127.0.0.3"},
    };
    for (const Case& c : cases) {
        // A new port for each case keeps an answer left over from the previous one out of this
        // one.
        const int port = FreeUdpPort();
        WritePrivateProfileString("Network", "DirectCardPort", QString::number(port), m_ini);
        // The cards have to be listening before the dialog sends, because a broadcast without a
        // receiver is lost.
        ScriptedCards cards(port, c.script);
        if (!cards.IsReady())
            GTEST_SKIP() << "no loopback broadcast here";
        CLedNetSettingDlg dlg;
        dlg.m_nCardSeries = 1;
        dlg.show();
        Configure(dlg, "192.168.0.90", "5005");
        const QString status = dlg.StatusLabel()->text();
        EXPECT_TRUE(status.startsWith(LoadStr(TextId::kNetConfigOk)))
            << c.name << ": " << status.toStdString();
        EXPECT_TRUE(status.contains(QLatin1String(c.answeredBy))) << c.name << ": " << status.toStdString();
        // The first four characters of the message are enough to recognise it, whatever follows
        // them.
        EXPECT_FALSE(status.contains(LoadStr(TextId::kNetSeveralCards).left(4))) << c.name;
        EXPECT_TRUE(dlg.Result().confirmed) << c.name;
        EXPECT_EQ(OpenBox(&dlg), nullptr) << c.name; // no warning of several cards
    }
}

TEST_F(NetSettingDlgTest, ClassicCardInServerModeReceivesTheEighteenBytePacket)
{
    SimCard card;
    // Classic cards are configured on a port of their own. SetUp has already written it, so the
    // simulation has to bind exactly that one.
    const int port = GetPrivateProfileInt("Network", "ClassicConfigPort", 0, m_ini);
    SimSearchLink link(card, "127.0.0.2", port, QByteArray(6, '\x01'));
    if (!link.IsReady())
        GTEST_SKIP() << "no loopback broadcast here";
    // The remote-server mode is only ever loaded from the settings.
    WritePrivateProfileString("NET_IP", "MODE", "1", m_ini);
    // The settings are written before the dialog is constructed, so that it starts in server mode.
    WritePrivateProfileString("NET_IP", "SERVER_IP", "192.168.0.1", m_ini);
    WritePrivateProfileString("NET_IP", "SERVER_PORT", "6000", m_ini);
    WritePrivateProfileString("NET_IP", "TERMINAL_NAME", "1", m_ini);

    CLedNetSettingDlg dlg;
    dlg.show();
    // In server mode the card's own address is not part of the packet, so its field is locked and
    // the terminal name opens instead.
    EXPECT_FALSE(dlg.findChild<QLineEdit*>("cardIp")->isEnabled());
    EXPECT_TRUE(dlg.findChild<QLineEdit*>("terminalName")->isEnabled());
    bool finished = false;
    QObject::connect(&dlg, &CLedNetSettingDlg::ConfigureFinished, [&] { finished = true; });
    dlg.ConfigureButton()->click();
    Answer(&dlg, QMessageBox::Ok);
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    // The dialog finishes once it has sent, without an answer from the card, so the arrival has to
    // be awaited separately on the card's side.
    ASSERT_TRUE(WaitFor([&] { return card.State().netMode >= 0; }, 3000));

    const SimCardState st = card.State();
    EXPECT_EQ(Hex(st.netConfigFrame), "01 01 02 02 03 03 F1 01 C0 A8 00 01 70 17 01 31 CE AA");
    EXPECT_EQ(st.serverPort, 6000);
    EXPECT_EQ(st.terminalName, QByteArray("1"));
    // A classic card does not confirm this packet, and the status must not claim more than that it
    // was sent.
    EXPECT_EQ(dlg.StatusLabel()->text(), LoadStr(TextId::kNetSentNotConfirmed));
    EXPECT_FALSE(dlg.Result().confirmed); // the card's own address did not change
}

TEST_F(NetSettingDlgTest, ClassicStaticAddressCountsOnlyOnceTheUserAcceptsIt)
{
    SimCard card;
    const int port = GetPrivateProfileInt("Network", "ClassicConfigPort", 0, m_ini);
    SimSearchLink link(card, "127.0.0.2", port, QByteArray(6, '\x01'));
    if (!link.IsReady())
        GTEST_SKIP() << "no loopback broadcast here";
    CLedNetSettingDlg dlg;
    dlg.show();
    // No comes before Yes on the same dialog, so a confirmation from the Yes round cannot make the
    // No round look right or wrong.
    for (auto [answer, confirmed] : {std::pair{QMessageBox::No, false}, std::pair{QMessageBox::Yes, true}}) {
        dlg.findChild<QLineEdit*>("cardIp")->setText("192.168.0.80");
        bool finished = false;
        auto c = QObject::connect(&dlg, &CLedNetSettingDlg::ConfigureFinished, [&] { finished = true; });
        dlg.ConfigureButton()->click();
        Answer(&dlg, QMessageBox::Ok);
        // The second box comes after the one-card question and asks whether to take over the new
        // address. ConfigureFinished is awaited after it, since the user's reply decides the
        // result.
        const QString question = Answer(&dlg, answer);
        EXPECT_TRUE(question.contains("192.168.0.80")) << question.toStdString();
        ASSERT_TRUE(WaitFor([&] { return finished; }));
        // The flag lives for one round of the loop, so its handler must be gone before the next
        // round.
        QObject::disconnect(c);
        EXPECT_EQ(dlg.Result().confirmed, confirmed);
    }
    EXPECT_EQ(dlg.Result().ip, "192.168.0.80");
    EXPECT_EQ(dlg.Result().port, 5005);
    // Two frames arrived, one for each round: No leaves the address out of the result but does not
    // stop the sending. The lookup gives 0 while nothing has arrived, so it can be polled.
    ASSERT_TRUE(WaitFor([&] { return card.State().accepted.value(0xF1) == 2; }, 3000));
    // 80 is 50 hex.
    EXPECT_EQ(Hex(card.State().ip), "C0 A8 00 50");
}

TEST_F(NetSettingDlgTest, NothingIsSentUntilEveryFieldPassesOrWhenTheLocalPortIsTaken)
{
    SimCard card;
    SimUdpLink link(card);
    if (!link.HasBroadcast())
        GTEST_SKIP() << "no loopback broadcast here";
    WritePrivateProfileString("Network", "DirectCardPort", QString::number(link.Port()), m_ini);
    CLedNetSettingDlg dlg;
    dlg.m_nCardSeries = 1;
    dlg.show();

    struct Case
    {
        const char *ip, *mask, *gateway, *port;
        int textId;
    };
    // Each row breaks one rule: the subnet's broadcast address, a mask with a gap, a gateway
    // outside the subnet, and port 0.
    const Case cases[] = {
        {"192.168.0.255", "255.255.255.0", "192.168.0.1", "5005", TextId::kNetBadAddress},
        {"192.168.0.81", "255.0.255.0", "192.168.0.1", "5005", TextId::kNetBadMask},
        {"192.168.0.81", "255.255.255.0", "10.0.0.1", "5005", TextId::kNetBadGateway},
        {"192.168.0.81", "255.255.255.0", "192.168.0.1", "0", TextId::kNetBadPort},
    };
    // All four fields are set in every round, so the bad value of the row before does not carry
    // over.
    for (const Case& c : cases) {
        dlg.findChild<QLineEdit*>("cardIp")->setText(c.ip);
        dlg.findChild<QLineEdit*>("mask")->setText(c.mask);
        dlg.findChild<QLineEdit*>("gateway")->setText(c.gateway);
        dlg.findChild<QLineEdit*>("port")->setText(c.port);
        dlg.ConfigureButton()->click();
        // The first box is already the error text, which shows that the fields are checked before
        // the one-card question is asked.
        EXPECT_EQ(Answer(&dlg, QMessageBox::Ok), LoadStr(c.textId)) << c.ip;
    }
    EXPECT_EQ(link.Datagrams(), 0);

    // The local port is held by another socket: said before anything goes out.
    const int held = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    // Binding to port 0 makes the system choose the port; getsockname then writes it back into the
    // same structure.
    ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(held, reinterpret_cast<sockaddr*>(&a), &len);
    // Written while the dialog is open, so the local port must be read when configuring, not just
    // when the dialog is built.
    WritePrivateProfileString("Network", "DirectLocalPort", QString::number(ntohs(a.sin_port)), m_ini);
    // Good values again, because the last row left port 0 in the field and the input check would
    // stop the attempt before the socket is tried.
    dlg.findChild<QLineEdit*>("cardIp")->setText("192.168.0.81");
    dlg.findChild<QLineEdit*>("mask")->setText("255.255.255.0");
    dlg.findChild<QLineEdit*>("gateway")->setText("192.168.0.1");
    dlg.findChild<QLineEdit*>("port")->setText("5005");
    dlg.ConfigureButton()->click();
    Answer(&dlg, QMessageBox::Ok); // only one card
    // The refusal follows the one-card question and must name the port that is taken.
    const QString refusal = Answer(&dlg, QMessageBox::Ok);
    close(held);
    EXPECT_TRUE(refusal.contains(QString::number(ntohs(a.sin_port)))) << refusal.toStdString();
    EXPECT_EQ(link.Datagrams(), 0);
    // A failed start must leave the dialog idle, since a busy dialog refuses to close.
    EXPECT_FALSE(dlg.IsBusy());
}

TEST_F(NetSettingDlgTest, TheDialogCannotCloseWhileItWaitsForTheAnswer)
{
    SimCard card;
    SimUdpLink link(card);
    if (!link.HasBroadcast())
        GTEST_SKIP() << "no loopback broadcast here";
    WritePrivateProfileString("Network", "DirectCardPort", QString::number(link.Port()), m_ini);
    // The late answer holds the dialog in its waiting state long enough to try closing it.
    card.AddRule({SimFrameKind::Query, -1, 0x24, SimReply::Late, 0, 600});
    CLedNetSettingDlg dlg;
    dlg.m_nCardSeries = 1;
    dlg.show();
    bool finished = false;
    QObject::connect(&dlg, &CLedNetSettingDlg::ConfigureFinished, [&] { finished = true; });
    dlg.ConfigureButton()->click();
    Answer(&dlg, QMessageBox::Ok);
    // Fatal, because an idle dialog would rightly close on the next line and the check after it
    // would mean nothing.
    ASSERT_TRUE(dlg.IsBusy());
    dlg.reject();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    // The refused close did not break off the wait: the late answer was still taken as the
    // confirmation.
    EXPECT_TRUE(dlg.Result().confirmed);
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(NetSettingDlgTest, LocalAndPublicAddressDisplay)
{
    // lo is the loopback interface on Linux. An unknown adapter gives an empty text, not an error.
    EXPECT_EQ(CLedNetSettingDlg::LocalIpAddress("lo"), "127.0.0.1");
    EXPECT_TRUE(CLedNetSettingDlg::LocalIpAddress("no-such-adapter").isEmpty());
    {
        // Each setting gets a fresh dialog, because the button's state is checked right after
        // opening.
        CLedNetSettingDlg dlg;
        dlg.show();
        EXPECT_FALSE(dlg.PublicIpButton()->isEnabled()); // no page set
    }
    WritePrivateProfileString("Network", "PublicIpUrl", "http://ip.example.com/", m_ini);
    {
        CLedNetSettingDlg dlg;
        dlg.show();
        EXPECT_FALSE(dlg.PublicIpButton()->isEnabled()); // only HTTPS
    }
    WritePrivateProfileString("Network", "PublicIpUrl", "https://ip.example.com/", m_ini);
    CLedNetSettingDlg dlg;
    dlg.show();
    // Just the state of the button is checked. It is not pressed, so the test needs no network
    // access.
    EXPECT_TRUE(dlg.PublicIpButton()->isEnabled());
}
