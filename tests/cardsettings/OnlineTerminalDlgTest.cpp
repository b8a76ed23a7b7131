// The online-terminal dialog with a registry of two entries, one whose connection closed.
#include "cardsettings/LedSearchOnlineTerminalDlg.h"

#include "comm/commands/LedNetServer.h"
#include "comm/transport/LedClientProbe.h"
#include "common/TempHome.h"
#include "model/LedScreenObj.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class OnlineTerminalDlgTest : public ::testing::Test
{
protected:
    // The probe is shared by all screen objects, so TearDown clears it again for the tests that
    // follow.
    void SetUp() override { CLedScreenObj::SetClientProbe(&CLedClientProbe::IsAlive); }
    void TearDown() override
    {
        for (int fd : m_peers)
            if (fd >= 0)
                close(fd);
        CLedScreenObj::SetClientProbe({});
    }
    // An entry with a connection; returns the card's end of it.
    int AddEntry(CLedNetServer& server, const QString& name, int width, int height)
    {
        // A connected socket pair stands in for the network connection: the entry gets one end,
        // and the test keeps the other as the card. TearDown closes the kept ends.
        int fds[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        auto* entry = new CLedScreenObj(name, width, height);
        entry->m_nColorType = 0;
        entry->m_hSocket = fds[0];
        server.m_screens.AddTail(entry);
        m_peers.push_back(fds[1]);
        return fds[1];
    }

    TempHome m_home;
    std::vector<int> m_peers;
};

} // namespace

TEST_F(OnlineTerminalDlgTest, ListsTheAliveEntryCountsBothAndTakesItOver)
{
    CLedNetServer server;
    const int alivePeer = AddEntry(server, QStringLiteral("T-alive"), 320, 48);
    const int closedPeer = AddEntry(server, QStringLiteral("T-closed"), 64, 16);
    close(closedPeer);
    // The number is struck out because TearDown would otherwise close it a second time, and by
    // then it could belong to another file.
    m_peers.back() = -1;

    CLedSearchOnlineTerminalDlg dlg(nullptr, &server);
    // Fatal, because the next lines use the items of row 0 without checking that they exist.
    ASSERT_EQ(dlg.List()->rowCount(), 1);
    EXPECT_EQ(dlg.List()->item(0, 0)->text(), "T-alive");
    EXPECT_EQ(dlg.List()->item(0, 1)->text(), "320");
    EXPECT_EQ(dlg.List()->item(0, 2)->text(), "48");
    // The closed entry is missing from the list but still counted, so the label and the row count
    // differ here.
    EXPECT_EQ(dlg.CountLabel()->text(), "2");
    EXPECT_FALSE(dlg.OkButton()->isEnabled()); // nothing chosen yet

    // Looking at liveness wrote nothing into the card's stream.
    char byte;
    // With MSG_DONTWAIT, -1 means that nothing is waiting. A 0 would mean that the connection had
    // been closed, so this also shows that the probe left it open.
    EXPECT_EQ(recv(alivePeer, &byte, 1, MSG_DONTWAIT), -1);

    dlg.List()->selectRow(0);
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_TRUE(dlg.HasResult());
    // The chosen entry's name, size and colour type are read back through the result screen.
    EXPECT_EQ(dlg.ResultScreen().m_strName, "T-alive");
    EXPECT_EQ(dlg.ResultScreen().m_nWidth, 320);
    EXPECT_EQ(dlg.ResultScreen().m_nHeight, 48);
    EXPECT_EQ(dlg.ResultScreen().m_nColorType, 0);
}

TEST_F(OnlineTerminalDlgTest, EmptyRegistryShowsNothingAndOkStaysOff)
{
    CLedNetServer server;
    CLedSearchOnlineTerminalDlg dlg(nullptr, &server);
    EXPECT_EQ(dlg.List()->rowCount(), 0);
    EXPECT_EQ(dlg.CountLabel()->text(), "0");
    EXPECT_FALSE(dlg.OkButton()->isEnabled());
    // Called directly because the disabled button cannot be clicked; accept has to check the
    // selection itself.
    dlg.accept(); // without a selection OK does nothing
    EXPECT_FALSE(dlg.HasResult());
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    // An entry that registers later shows after a refresh.
    AddEntry(server, QStringLiteral("T-new"), 96, 32);
    // The list is filled again on request, and the new entry then shows up in both the rows and
    // the count.
    dlg.Fill();
    EXPECT_EQ(dlg.List()->rowCount(), 1);
    EXPECT_EQ(dlg.CountLabel()->text(), "1");
}
