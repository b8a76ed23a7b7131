// The PC's own address through a stand-in nmcli put first on the search path: it records
// every argument list it is run with and answers as NetworkManager would.
#include "SettingsTestUtil.h"

#include "cardsettings/LedLocalAddressChange.h"
#include "cardsettings/LedModifyLocalIPDlg.h"
#include "common/TempHome.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace settingstest;

namespace {

// Each run appends a line: "CALL" and then each argument after a NUL byte.
const char kStandIn[] = R"(#!/bin/sh
{ printf 'CALL'; for a in "$@"; do printf '\000%s' "$a"; done; printf '\n'; } >> "$NMCLI_LOG"
if [ "$1" = "-t" ]; then echo "${NMCLI_STATE:-running}"; exit 0; fi
if [ "$1" = "-g" ]; then echo 0f1e2d3c-aaaa-bbbb-cccc-000000000001; exit 0; fi
if [ "$1" = "connection" ] && [ "$2" = "modify" ] && [ -n "$NMCLI_FAIL" ]; then
  echo "Error: failed to modify connection: invalid IPv4 address." >&2
  exit 4
fi
exit 0
)";

class ModifyLocalIpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldPath = qgetenv("PATH");
        const QString script = m_bin.filePath("nmcli");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kStandIn);
        // Closed before the first run, since Linux does not execute a file that is still open for
        // writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Put in front of the old path, so this nmcli is found before an installed one.
        qputenv("PATH", (m_bin.path() + QLatin1Char(':')).toUtf8() + m_oldPath);
        qputenv("NMCLI_LOG", m_bin.filePath("calls.log").toUtf8());
        // Unset, both give the script's defaults: NetworkManager is running and modify succeeds.
        qunsetenv("NMCLI_FAIL");
        qunsetenv("NMCLI_STATE");
    }
    void TearDown() override
    {
        qputenv("PATH", m_oldPath);
        qunsetenv("NMCLI_LOG");
        qunsetenv("NMCLI_FAIL");
        qunsetenv("NMCLI_STATE");
    }

    // The argument lists of the runs so far.
    QList<QStringList> Calls() const
    {
        QFile f(m_bin.filePath("calls.log"));
        QList<QStringList> calls;
        // No log yet means that nothing was run, which is an empty list and not an error.
        if (!f.open(QIODevice::ReadOnly))
            return calls;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (!line.startsWith("CALL"))
                continue;
            QStringList args;
            // After "CALL" the rest begins with a NUL, so the first part is empty and the
            // arguments start at index 1. Empty arguments are kept, which matters for a cleared
            // address or gateway.
            const QList<QByteArray> parts = line.mid(4).split('\0');
            for (int i = 1; i < parts.size(); ++i)
                args << QString::fromUtf8(parts.at(i));
            calls << args;
        }
        return calls;
    }

    // Runs the dialog's OK on the loopback adapter, answers the confirmation with Yes.
    bool RunDialog(CLedModifyLocalIPDlg& dlg)
    {
        bool finished = false, ok = false;
        // Connected before the click so that the signal cannot be missed.
        auto c = QObject::connect(&dlg, &CLedModifyLocalIPDlg::ChangeFinished, [&](bool r) {
            finished = true;
            ok = r;
        });
        dlg.OkButton()->click();
        m_question = Answer(&dlg, QMessageBox::Yes);
        // Gives up after 20 seconds; ok is then still false, so a timeout reads as a failed
        // change.
        WaitFor([&] { return finished; }, 20000);
        // The lambda refers to locals of this function, so it must be gone before they are.
        QObject::disconnect(c);
        return ok;
    }

    TempHome m_home;
    QTemporaryDir m_bin;
    QByteArray m_oldPath;
    QString m_question;
};

// The same id that the script prints for its "-g" query, so finding it in later calls shows that
// the answer was passed on.
const QString kUuid = QStringLiteral("0f1e2d3c-aaaa-bbbb-cccc-000000000001");

} // namespace

TEST_F(ModifyLocalIpTest, AutomaticAndStaticAddressesGiveTheirArgumentLists)
{
    CLedModifyLocalIPDlg dlg;
    dlg.show();
    const int lo = dlg.AdapterCombo()->findText("lo");
    ASSERT_GE(lo, 0);
    dlg.AdapterCombo()->setCurrentIndex(lo);
    EXPECT_EQ(dlg.IpEdit()->text(), "127.0.0.1");
    EXPECT_EQ(dlg.MaskEdit()->text(), "255.0.0.0");

    dlg.DhcpBox()->setChecked(true);
    EXPECT_FALSE(dlg.IpEdit()->isEnabled());
    EXPECT_TRUE(RunDialog(dlg)) << dlg.StatusLabel()->text().toStdString();
    EXPECT_EQ(m_question, LoadStr(TextId::kLocalIpConfirm));
    EXPECT_EQ(dlg.StatusLabel()->text(), LoadStr(TextId::kLocalIpDone));
    QList<QStringList> calls = Calls();
    // One change takes four runs: ask whether NetworkManager is running, find the adapter's
    // connection, modify it, bring it up.
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0], QStringList({"-t", "-f", "RUNNING", "general"}));
    EXPECT_EQ(calls[1], QStringList({"-g", "GENERAL.CON-UUID", "device", "show", "lo"}));
    // Switching to automatic also empties address and gateway, so no static values remain beside
    // it.
    EXPECT_EQ(calls[2], QStringList({"connection", "modify", "uuid", kUuid, "ipv4.method", "auto",
                                     "ipv4.addresses", "", "ipv4.gateway", ""}));
    EXPECT_EQ(calls[3], QStringList({"--wait", "30", "connection", "up", "uuid", kUuid}));

    // A static address: success once the adapter holds it.
    dlg.DhcpBox()->setChecked(false);
    EXPECT_TRUE(dlg.IpEdit()->isEnabled());
    dlg.GatewayEdit()->setText(QString());
    EXPECT_TRUE(RunDialog(dlg)) << dlg.StatusLabel()->text().toStdString();
    calls = Calls();
    ASSERT_EQ(calls.size(), 8);
    EXPECT_EQ(calls[6], QStringList({"connection", "modify", "uuid", kUuid, "ipv4.method", "manual",
                                     "ipv4.addresses", "127.0.0.1/8", "ipv4.gateway", ""}));

    // Values that do not pass run nothing.
    dlg.MaskEdit()->setText("255.0.255.0");
    dlg.OkButton()->click();
    EXPECT_EQ(Answer(&dlg, QMessageBox::Ok), LoadStr(TextId::kNetBadMask));
    EXPECT_EQ(Calls().size(), 8);
}

TEST_F(ModifyLocalIpTest, AnAdapterNameArrivesAsOneArgumentAndNmcliErrorsAreShown)
{
    tagLocalAddressRequest r;
    // A shell would take this name apart at the space and the semicolon. It must reach nmcli in
    // one piece, which the recorded arguments show.
    r.adapter = QStringLiteral("a b;rm x");
    r.dhcp = true;
    const QString victim = m_bin.filePath("x");
    QFile(victim).open(QIODevice::WriteOnly);
    const CLedLocalAddressChange::tagOutcome o = CLedLocalAddressChange::Run(r);
    EXPECT_FALSE(o.ok); // no such adapter holds an address afterwards
    const QList<QStringList> calls = Calls();
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls[1], QStringList({"-g", "GENERAL.CON-UUID", "device", "show", "a b;rm x"}));
    EXPECT_TRUE(QFile::exists(victim));

    // nmcli ends with status 4: its own message is what the dialog shows.
    qputenv("NMCLI_FAIL", "1");
    CLedModifyLocalIPDlg dlg;
    dlg.show();
    dlg.AdapterCombo()->setCurrentIndex(dlg.AdapterCombo()->findText("lo"));
    EXPECT_FALSE(RunDialog(dlg));
    EXPECT_EQ(dlg.StatusLabel()->text(),
              LoadStr(TextId::kLocalIpFailed)
                  .replace("%s", "Error: failed to modify connection: invalid IPv4 address."));
    // A failed change can be tried again with other values, so OK comes back on.
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
}

TEST_F(ModifyLocalIpTest, WithoutNetworkManagerTheFunctionIsNotAvailable)
{
    // nmcli is there but NetworkManager does not run.
    qputenv("NMCLI_STATE", "stopped");
    {
        CLedModifyLocalIPDlg dlg;
        dlg.show();
        dlg.AdapterCombo()->setCurrentIndex(dlg.AdapterCombo()->findText("lo"));
        dlg.DhcpBox()->setChecked(true);
        EXPECT_FALSE(RunDialog(dlg));
        EXPECT_EQ(dlg.StatusLabel()->text(), LoadStr(TextId::kLocalIpNoNetworkManager));
        EXPECT_FALSE(dlg.OkButton()->isEnabled());
        // Only the state query ran; no connection was looked up or modified.
        EXPECT_EQ(Calls().size(), 1);
    }
    // No nmcli at all: said when the dialog opens.
    QTemporaryDir empty;
    // Replaces the search path instead of extending it, so an installed nmcli cannot be found
    // either. TearDown brings the old path back.
    qputenv("PATH", empty.path().toUtf8());
    CLedModifyLocalIPDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.StatusLabel()->text(), LoadStr(TextId::kLocalIpNoNetworkManager));
    EXPECT_FALSE(dlg.OkButton()->isEnabled());
}
