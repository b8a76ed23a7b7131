// The communication-parameter dialog against simulated cards on pseudo-terminals.
#include "SettingsTestUtil.h"

#include "cardsettings/LedScreenAddSetDlg.h"
#include "comm/transport/LedSerialPortList.h"
#include "comm/transport/SerialLine.h"
#include "common/RecordingNotifier.h"
#include "common/TempHome.h"
#include "forms/TextFormat.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "sim/SimCard.h"
#include "sim/SimLink.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace settingstest;

namespace {

std::string Hex(const QByteArray& b)
{
    return b.toHex(' ').toUpper().toStdString();
}

// A serial line whose open the system refuses for want of permission.
class DeniedLine : public ISerialLine
{
public:
    bool Open(const QString&, int, int, int, int, int) override { return false; }
    int OpenError() const override { return EACCES; }
    bool IsOpen() const override { return false; }
    void Close() override {}
    bool SetParity(int) override { return false; }
    int Write(const uint8_t*, int) override { return 0; }
    int Read(uint8_t*, int, int) override { return 0; }
    void DiscardInput() override {}
    void SetCancelToken(const CLedCancelToken*) override {}
};

class ScreenAddSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ini = DataPath("SysConfig.ini");
        WritePrivateProfileString("Serial", "SystemPorts", "0", m_ini);
    }
    void TearDown() override
    {
        ISerialLine::SetFactory({});
        m_links.clear();
        m_cards.clear();
    }

    // A card of the protocol on a new pseudo-terminal; returns its port index.
    int AddCard(SimProtocol protocol, const SimCardConfig& config)
    {
        m_cards.push_back(std::make_unique<SimCard>(config));
        m_links.push_back(std::make_unique<SimPtyLink>(*m_cards.back(), protocol));
        m_ports << m_links.back()->DevicePath();
        WritePrivateProfileString("Serial", "ExtraPorts", m_ports.join(';'), m_ini);
        return int(m_ports.size()) - 1;
    }
    std::unique_ptr<CLedScreenObj> Screen(int model, int port)
    {
        auto s = std::make_unique<CLedScreenObj>(QStringLiteral("屏1"), 128, 32);
        s->SetCardModel(model);
        s->m_nComPort = port;
        s->m_nBaudIndex = 3;
        s->m_nCommMode = COMM_MODE_SERIAL;
        return s;
    }
    // Presses the button and waits until the exchange has been reported.
    QString Press(CLedScreenAddSetDlg& dlg, void (CLedScreenAddSetDlg::*action)(), int timeoutMs = 15000)
    {
        bool finished = false;
        auto c = QObject::connect(&dlg, &CLedScreenAddSetDlg::ExchangeFinished, [&] { finished = true; });
        (dlg.*action)();
        EXPECT_TRUE(WaitFor([&] { return finished; }, timeoutMs));
        QObject::disconnect(c);
        return dlg.StatusLabel()->text();
    }

    TempHome m_home;
    RecordingNotifier m_notifier;
    QString m_ini;
    QStringList m_ports;
    std::vector<std::unique_ptr<SimCard>> m_cards; // outlive their links
    std::vector<std::unique_ptr<SimPtyLink>> m_links;
};

} // namespace

TEST_F(ScreenAddSetTest, PacketCardAddressBaudAndTimeout)
{
    SimCardConfig cfg;
    cfg.address = 12;
    const int port = AddCard(SimProtocol::Packet, cfg);
    SimCard& card = *m_cards.back();
    auto screen = Screen(16, port);
    CLedScreenAddSetDlg dlg(nullptr, screen.get());
    dlg.show();
    EXPECT_EQ(dlg.PortCombo()->currentText(), m_ports.at(port));
    EXPECT_EQ(dlg.BaudCombo()->currentText(), "115200");

    // Get: the card answers 12, the list shows "12".
    EXPECT_EQ(Press(dlg, &CLedScreenAddSetDlg::OnGetAddress), LoadStr(TextId::kCommParaGetAddressDone));
    EXPECT_EQ(dlg.AddressCombo()->currentText(), "12");
    EXPECT_FALSE(dlg.ScreenChanged());
    EXPECT_EQ(screen->GetStatus(), LoadStr(TextId::kCommParaGetAddressDone));

    // Set "5": index 4 goes out as 5, and the card has address 5.
    dlg.AddressCombo()->setCurrentIndex(4);
    EXPECT_EQ(Press(dlg, &CLedScreenAddSetDlg::OnSetAddress), LoadStr(TextId::kCommParaSetAddressDone));
    EXPECT_EQ(card.Config().address, 5);
    EXPECT_EQ(Hex(card.State().payload.value(0x20)), "05 FF FF 00");

    // Baud: the new rate index 1 (28800) goes out as 2; the screen takes it.
    dlg.NewBaudCombo()->setCurrentIndex(1);
    EXPECT_EQ(Press(dlg, &CLedScreenAddSetDlg::OnSetBaud), LoadStr(TextId::kCommParaSetBaudDone));
    EXPECT_EQ(Hex(card.State().payload.value(0x20)), "FF 02 FF 00");
    EXPECT_EQ(screen->m_nBaudIndex, 1);
    EXPECT_EQ(dlg.BaudCombo()->currentText(), "28800");
    EXPECT_TRUE(dlg.ScreenChanged());

    // Time-out 10 (index 9), offered to a packet card without a note.
    EXPECT_TRUE(dlg.findChild<QPushButton*>("setTimeout")->isEnabled());
    EXPECT_TRUE(dlg.findChild<QPushButton*>("setTimeout")->toolTip().isEmpty());
    dlg.TimeoutCombo()->setCurrentIndex(9);
    EXPECT_EQ(Press(dlg, &CLedScreenAddSetDlg::OnSetTimeout), LoadStr(TextId::kCommParaSetTimeoutDone));
    EXPECT_EQ(Hex(card.State().payload.value(0x20)), "FF FF 0A 00");
}

TEST_F(ScreenAddSetTest, ClassicCardIsOfferedOnlyWhatItsFramingCarries)
{
    SimCardConfig cfg;
    cfg.address = 3;
    const int port = AddCard(SimProtocol::Classic, cfg);
    SimCard& card = *m_cards.back();
    auto screen = Screen(5, port);
    ASSERT_EQ(screen->m_nCardSeries, 0);
    CLedScreenAddSetDlg dlg(nullptr, screen.get());
    dlg.show();
    EXPECT_FALSE(dlg.NewBaudCombo()->isEnabled());
    EXPECT_FALSE(dlg.SearchButton()->isEnabled());
    EXPECT_FALSE(dlg.findChild<QPushButton*>("setBaud")->isEnabled());
    // The baud rate and the time-out have no classic frame: disabled, saying why; the
    // address has one and stays offered.
    const QString why = LoadStr(TextId::kClassicCardLacksCommand);
    for (QWidget* w : {static_cast<QWidget*>(dlg.findChild<QPushButton*>("setTimeout")),
                       static_cast<QWidget*>(dlg.TimeoutCombo()),
                       static_cast<QWidget*>(dlg.findChild<QPushButton*>("setBaud"))}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(w->toolTip(), why) << w->objectName().toStdString();
    }
    EXPECT_TRUE(dlg.findChild<QPushButton*>("setAddress")->isEnabled());
    EXPECT_TRUE(dlg.findChild<QPushButton*>("setAddress")->toolTip().isEmpty());
    // Asked anyway, the time-out sends nothing to the card.
    dlg.OnSetTimeout();
    EXPECT_FALSE(dlg.IsWorking());

    // A classic card answers the get with its address.
    EXPECT_EQ(Press(dlg, &CLedScreenAddSetDlg::OnGetAddress), LoadStr(TextId::kCommParaGetAddressDone));
    EXPECT_EQ(dlg.AddressCombo()->currentText(), "4");

    // Silent: a failure, and the address stays as it was.
    card.AddRule({SimFrameKind::Query, -1, 0xF4, SimReply::Silence, 0, 0, 1, 1});
    EXPECT_EQ(Press(dlg, &CLedScreenAddSetDlg::OnGetAddress), LoadStr(TextId::kCommParaGetAddressFailed));
    EXPECT_EQ(dlg.AddressCombo()->currentText(), "4");

    // The classic set is sent; the card does not answer it.
    dlg.AddressCombo()->setCurrentIndex(8);
    EXPECT_EQ(Press(dlg, &CLedScreenAddSetDlg::OnSetAddress), LoadStr(TextId::kCommParaSetAddressSent));
    EXPECT_TRUE(WaitFor([&] { return card.Config().address == 8; }, 3000));
    EXPECT_FALSE(dlg.ScreenChanged());
}

TEST_F(ScreenAddSetTest, SearchFindsTheCardByItsDeviceAndReportsPermission)
{
    // A card hearing another rate on the first pseudo-terminal, the card on the second.
    SimCardConfig other;
    other.serialRate = 9600;
    AddCard(SimProtocol::Classic, other);
    SimCardConfig cfg;
    cfg.serialRate = 57600;
    AddCard(SimProtocol::Packet, cfg);
    auto screen = Screen(16, 0);
    screen->m_nBaudIndex = 0;
    CLedScreenAddSetDlg dlg(nullptr, screen.get());
    dlg.show();
    bool finished = false;
    QObject::connect(&dlg, &CLedScreenAddSetDlg::ExchangeFinished, [&] { finished = true; });
    dlg.SearchButton()->click();
    EXPECT_TRUE(dlg.IsBusy());
    EXPECT_EQ(dlg.SearchButton()->text(), LoadStr(TextId::kDynamicStop));
    EXPECT_TRUE(dlg.SearchButton()->isEnabled());
    dlg.reject(); // refused while the search runs
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_TRUE(WaitFor([&] { return finished; }, 30000));
    EXPECT_EQ(dlg.StatusLabel()->text(), LoadStr(TextId::kCommParaSearchDone));
    EXPECT_EQ(dlg.PortIndex(), 1);
    EXPECT_EQ(dlg.BaudCombo()->currentText(), "57600");
    EXPECT_EQ(dlg.SearchButton()->text(), LoadStr(TextId::kCommParaGet));
    EXPECT_TRUE(dlg.ScreenChanged()); // the screen took the found card's parameters

    // "停止" ends a search; a port the user may not open is named.
    finished = false;
    ISerialLine::SetFactory([] { return std::make_unique<DeniedLine>(); });
    dlg.SearchButton()->click();
    dlg.SearchButton()->click();
    ASSERT_TRUE(WaitFor([&] { return finished; }, 10000));
    EXPECT_EQ(dlg.StatusLabel()->text(), FormatText(LoadStr(TextId::kCommParaNoPermission), {m_ports.at(0)}));

    // The same for a plain query on a port that refuses the user.
    EXPECT_EQ(Press(dlg, &CLedScreenAddSetDlg::OnGetAddress),
              FormatText(LoadStr(TextId::kCommParaNoPermission), {m_ports.at(dlg.PortIndex())}));
}
