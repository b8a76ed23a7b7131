#include "SendFixture.h"

#include "comm/commands/LedDyCheckFileThread.h"
#include "comm/commands/LedDynamicUpdate.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/XorChecksum.h"
#include "model/AreaWatcherReaper.h"
#include "model/LedDymanicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedTextObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "sim/SimRule.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Runs the owner's event loop until `done` holds or the time passes; whether it held.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// A model-12 screen, 128 x 32, double colour, screen number 3, with one program: a text
// area (the older one) and a dynamic area in character-cell mode reading a text file.
class DynamicUpdate : public SendTest
{
protected:
    void SetUp() override
    {
        SendTest::SetUp();
        CLedDyCheckFileThread::Install();
        CLedDyCheckFileThread::SetSecondMs(5);
        CLedDyCheckFileThread::SetFallbackPauseMs(10);
        m_source = m_dir.filePath(QStringLiteral("dyn.txt"));
        m_screen = std::make_unique<CLedScreenObj>(QStringLiteral("屏1"), 128, 32);
        m_screen->SetCardModel(12);
        m_screen->m_nColorType = 1;
        m_screen->m_nScreenNo = 3;
        CLedProgramObj* program = m_screen->AddNewProgram();
        auto* text = new CLedTextObj(QStringLiteral("文本"), 0);
        text->m_nWidth = 128;
        text->m_nHeight = 16;
        text->m_bCardFont = 1;
        program->m_areas.AddHead(text);
        text->m_pProgram = program;
        m_area = new CLedDymanicObj(QStringLiteral("动态1"));
        program->m_areas.AddHead(m_area);
        m_area->m_pProgram = program;
        m_area->m_nY = 16;
        m_area->m_nWidth = 128;
        m_area->m_nHeight = 16;
        m_area->m_bCardFont = 1;
        m_area->m_strSourcePath = m_source;
    }
    void TearDown() override
    {
        m_screen.reset(); // stops the watcher before the cards go
        EXPECT_TRUE(CAreaWatcherReaper::WaitIdle(10000));
        CLedDymanicObj::SetWatcherFactory(nullptr);
        CLedDyCheckFileThread::SetSecondMs(1000);
        CLedDyCheckFileThread::SetFallbackPauseMs(2000);
        SendTest::TearDown();
    }
    CLedDyCheckFileThread* Watcher() const
    {
        return dynamic_cast<CLedDyCheckFileThread*>(m_area->GetWatcher());
    }
    // Enough text for two whole 505-byte pieces and a remainder.
    static QByteArray LongText(char c) { return QByteArray(500, c); }
    // The area's record (header and body) as the card should store it.
    QByteArray ExpectedRecord() const
    {
        auto update = CLedDynamicUpdate::Make(*m_area);
        CLedCardBuffer buf;
        EXPECT_TRUE(update && update->BuildData(buf));
        return buf.Data().mid(3, buf.Size() - 4);
    }
    bool Sent() const { return !m_area->IsUpdatePending(); }

    QTemporaryDir m_dir;
    QString m_source;
    std::unique_ptr<CLedScreenObj> m_screen;
    CLedDymanicObj* m_area = nullptr;
};

// A changed file reaches the card by itself: the exact header with the card address and the
// area's index on the card, the data in pieces with its XOR, stored in the card's area.
TEST_F(DynamicUpdate, ReachesTheCardOverTcpAndSerial)
{
    struct Route
    {
        const char* name;
        Via via;
        const char* header; // without the card type code (byte 8)
    };
    const Route routes[] = {{"tcp", Via::Tcp, "01 01 A9 02 80 00 20 00 %1 01 00 00"},
                            {"serial", Via::Serial, "03 03 A9 02 80 00 20 00 %1 01 00 00"}};
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        SimCard& card = Attach(*m_screen, r.via);
        m_notifier.Clear();
        WriteFile(m_source, LongText(r.via == Via::Tcp ? 'A' : 'B'));
        m_area->EnableAutoUpdate(1);
        ASSERT_TRUE(PumpUntil([&] { return card.State().dynamicAreas.contains(1) && Sent(); }));
        m_area->EnableAutoUpdate(0);

        const QVector<SimFrame> headers = card.FramesFromPc(SimFrameKind::ClassicHeader);
        ASSERT_EQ(headers.size(), 1);
        const QString typeCode = QString::asprintf("%02X", m_screen->GetCardTypeCode());
        EXPECT_EQ(Hex(headers[0].bytes), QString::fromLatin1(r.header).arg(typeCode).toStdString());

        const QByteArray payload = card.FramesFromPc(SimFrameKind::ClassicPayload).value(0).bytes;
        ASSERT_GT(payload.size(), 2 * 505);
        EXPECT_EQ(Hex(payload.left(3)), r.via == Via::Tcp ? "01 A9 01" : "03 A9 01");
        EXPECT_EQ(uint8_t(payload.back()), XorChecksum(reinterpret_cast<const uint8_t*>(payload.constData()),
                                                       int(payload.size()) - 1));
        EXPECT_EQ(Hex(card.State().dynamicAreas.value(1)), Hex(ExpectedRecord()));
        // Progress went through the whole pieces, then ended.
        int pieces = 0;
        for (const auto& c : m_notifier.CallsOf(RecordingNotifier::Kind::progress))
            pieces += c.total > 0 ? 1 : 0;
        EXPECT_EQ(pieces, int(payload.size() / 505));
        EXPECT_TRUE(SendLogs(m_screen->GetScreenId()).contains(QStringLiteral("更新动态区域成功")));
        EXPECT_EQ(card.State().accepted.value(CMD_DATA), 0);

        // The next change follows without anyone asking.
        WriteFile(m_source, "changed");
        m_area->EnableAutoUpdate(1);
        ASSERT_TRUE(PumpUntil([&] { return card.State().accepted.value(CMD_DYNAMIC_AREA) == 2 && Sent(); }));
        m_area->EnableAutoUpdate(0);
        EXPECT_EQ(m_area->m_strText, QStringLiteral("changed"));
        EXPECT_EQ(Hex(card.State().dynamicAreas.value(1)), Hex(ExpectedRecord()));
        ASSERT_TRUE(PumpUntil([&] { return Watcher()->IsIdlePaused(); }));
    }
}

// A header answered wrongly twice is a refusal: the parameters are reloaded and the whole
// program data sent, after the reason was reported. A header that once gets no answer is
// sent again, with no fallback.
TEST_F(DynamicUpdate, RefusedHeaderFallsBackAndSilenceIsRetried)
{
    // On the serial line the fallback's commands take the port the partial update had.
    for (const Via via : {Via::Tcp, Via::Serial})
        for (const bool refuse : {true, false}) {
            SCOPED_TRACE(std::string(via == Via::Tcp ? "tcp, " : "serial, ") +
                         (refuse ? "refused" : "silent once"));
            auto screen = std::move(m_screen);
            SetUp(); // a fresh screen and card
            screen.reset();
            SimCard& card = Attach(*m_screen, via);
            if (refuse)
                card.AddRule(
                    {SimFrameKind::ClassicHeader, -1, CMD_DYNAMIC_AREA, SimReply::WrongAck, 0, 0, 1, 2});
            else
                card.AddRule(
                    {SimFrameKind::ClassicHeader, -1, CMD_DYNAMIC_AREA, SimReply::Silence, 0, 0, 1, 1});
            WriteFile(m_source, "fallback");
            m_area->EnableAutoUpdate(1);
            ASSERT_TRUE(PumpUntil(
                [&] {
                    const SimCardState st = card.State();
                    return (refuse ? st.accepted.value(CMD_DATA) == 1 : st.dynamicAreas.contains(1)) &&
                           Sent();
                },
                20000));
            m_area->EnableAutoUpdate(0);
            const SimCardState state = card.State();
            if (refuse) {
                EXPECT_EQ(state.accepted.value(CMD_SET_PARA), 1);
                EXPECT_TRUE(state.dynamicAreas.isEmpty());
                EXPECT_EQ(Hex(state.programData1),
                          Hex(CompileExpected(*m_screen, via == Via::Tcp ? 1 : 3).data1.Data()));
                const QStringList logs = SendLogs(m_screen->GetScreenId());
                const QString reason =
                    LoadStr(TextId::kDynamicRefused)
                        .replace(QLatin1String("%s"), m_area->m_strName)
                        .replace(QLatin1String("%d"), QString::number(via == Via::Tcp ? 2 : 4));
                ASSERT_GE(logs.size(), 3);
                EXPECT_EQ(logs[0], reason);
                EXPECT_EQ(logs[1], QStringLiteral("发送重载屏参成功"));
                EXPECT_EQ(logs[2], QStringLiteral("发送数据成功"));
            } else {
                EXPECT_EQ(state.accepted.value(CMD_SET_PARA), 0);
                EXPECT_EQ(state.accepted.value(CMD_DATA), 0);
                EXPECT_EQ(Hex(state.dynamicAreas.value(1)), Hex(ExpectedRecord()));
            }
        }
}

// A change that cannot be sent stays pending, is reported, and goes out at a later check.
TEST_F(DynamicUpdate, UnsentChangeStaysPendingAndIsRetried)
{
    SimCard& card = Attach(*m_screen, Via::Tcp);
    const int port = m_screen->m_nPort;
    m_screen->m_nCommMode = COMM_MODE_UDP; // no partial-update transport
    WriteFile(m_source, "pending");
    m_area->EnableAutoUpdate(1);
    const QString unavailable =
        LoadStr(TextId::kDynamicModeUnavailable).replace(QLatin1String("%s"), m_area->m_strName);
    ASSERT_TRUE(PumpUntil([&] { return SendLogs(m_screen->GetScreenId()).count(unavailable) >= 2; }));
    EXPECT_TRUE(m_area->IsUpdatePending());

    // The card's address changes to a closed port: no connection, still pending.
    m_screen->m_nCommMode = COMM_MODE_NETWORK;
    m_screen->m_nPort = 1;
    const QString failed = QStringLiteral("更新动态区域失败");
    ASSERT_TRUE(PumpUntil([&] { return SendLogs(m_screen->GetScreenId()).contains(failed); }));
    EXPECT_TRUE(m_area->IsUpdatePending());

    m_screen->m_nPort = port;
    ASSERT_TRUE(PumpUntil([&] { return Sent(); }));
    EXPECT_EQ(Hex(card.State().dynamicAreas.value(1)), Hex(ExpectedRecord()));
}

// Pause and resume act between checks; a stop ends the interval wait at once; an area can be
// deleted while its watcher is paused or while it sends.
TEST_F(DynamicUpdate, WatcherLifeCycle)
{
    SimCard& card = Attach(*m_screen, Via::Tcp);
    WriteFile(m_source, "one");
    m_area->EnableAutoUpdate(1);
    ASSERT_TRUE(PumpUntil([&] { return Sent(); }));
    CLedDyCheckFileThread* w = Watcher();
    ASSERT_TRUE(PumpUntil([&] { return w->CheckCount() >= 3; }));

    // From here every check is followed by a long interval.
    CLedDyCheckFileThread::SetSecondMs(1000);
    m_area->m_nCheckInterval = 65535;
    m_area->EnableAutoUpdate(0);
    ASSERT_TRUE(PumpUntil([&] { return w->IsIdlePaused(); }));
    const int paused = w->CheckCount();
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(w->CheckCount(), paused);
    m_area->EnableAutoUpdate(1);
    ASSERT_TRUE(PumpUntil([&] { return w->CheckCount() > paused; }));

    // The long interval is left at once on a stop.
    PumpUntil([] { return false; }, 50);
    w->RequestStop();
    EXPECT_TRUE(w->Wait(10000));

    // Deleted while paused.
    {
        auto* paused = new CLedDymanicObj(QStringLiteral("暂停"));
        paused->EnableAutoUpdate(0);
        ASSERT_NE(paused->GetWatcher(), nullptr);
        delete paused;
        EXPECT_EQ(CAreaWatcherReaper::Pending(), 0);
    }

    // Deleted while sending: the card never acknowledges the data.
    SetUp();
    SimCard& silent = Attach(*m_screen, Via::Tcp);
    CLedTiming t = LedTiming();
    t.netAckSeconds = 60;
    SetLedTiming(t);
    silent.AddRule({SimFrameKind::ClassicPayload, -1, CMD_DYNAMIC_AREA, SimReply::Silence, 0, 0, 1, -1});
    WriteFile(m_source, "never acknowledged");
    CLedDyCheckFileThread::SetSecondMs(5);
    m_area->EnableAutoUpdate(1);
    ASSERT_TRUE(PumpUntil([&] { return !silent.FramesFromPc(SimFrameKind::ClassicPayload).isEmpty(); }));
    const int screenId = m_screen->GetScreenId();
    m_screen.reset(); // deletes the area while its watcher waits for the acknowledgement
    EXPECT_TRUE(CAreaWatcherReaper::WaitIdle(10000));
    EXPECT_FALSE(SendLogs(screenId).contains(QStringLiteral("更新动态区域成功")));
    (void)card;
}
