#include "GprsFixture.h"

#include "comm/commands/LedDyCheckFileThread.h"
#include "comm/commands/LedDynamicUpdate.h"
#include "model/AreaWatcherReaper.h"
#include "model/LedDymanicObj.h"
#include "model/LedProgramObj.h"

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <thread>

// A changed source file of a dynamic area on a model-12 screen reaches the card through the
// data centre: header and data as data-centre messages to the terminal, whole blocks of
// DataLen followed by the GPRS pause, and the card stores the area's new record.
TEST_F(GprsTest, DynamicAreaUpdateThroughTheDataCentre)
{
    CLedDyCheckFileThread::Install();
    CLedDyCheckFileThread::SetSecondMs(5);
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    PointAt(relay, 200);

    auto screen = std::make_unique<CLedScreenObj>(QStringLiteral("屏1"), 128, 32);
    screen->SetCardModel(12);
    screen->m_nColorType = 1;
    CLedProgramObj* program = screen->AddNewProgram();
    auto* area = new CLedDymanicObj(QStringLiteral("动态1"));
    program->m_areas.AddHead(area);
    area->m_pProgram = program;
    area->m_nWidth = 128;
    area->m_nHeight = 32;
    area->m_bCardFont = 1;
    area->m_strSourcePath = m_home.filePath(QStringLiteral("dyn.txt"));
    SimCard& card = AttachModem(*screen, relay, 1, kImeiA);

    QFile f(area->m_strSourcePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300, 'G'));
    f.close();
    area->EnableAutoUpdate(1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(card.State().dynamicAreas.contains(0) && !area->IsUpdatePending()) &&
           std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    area->EnableAutoUpdate(0);
    ASSERT_FALSE(area->IsUpdatePending()) << qPrintable(SendLogs(screen->GetScreenId()).join('|'));

    auto update = CLedDynamicUpdate::Make(*area);
    CLedCardBuffer expected;
    ASSERT_TRUE(update && update->BuildData(expected));
    EXPECT_EQ(Hex(card.State().dynamicAreas.value(0)), Hex(expected.Data().mid(3, expected.Size() - 4)));
    // The data went in whole blocks of 200 bytes, each followed by the pause.
    EXPECT_EQ(int(Pauses().size()), int(expected.Size() / 200));

    screen.reset();
    EXPECT_TRUE(CAreaWatcherReaper::WaitIdle(10000));
    CLedDymanicObj::SetWatcherFactory(nullptr);
    CLedDyCheckFileThread::SetSecondMs(1000);
}
