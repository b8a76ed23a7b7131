// A program with one clock, date, count-down, temperature, humidity and noise area each
// compiles and reaches the simulated card as compiled.
#include "SendFixture.h"

#include "comm/commands/LedDataCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedProgramObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTimeObj.h"

namespace {

// Links both ways: the program's list gets the area and the area gets its program. Each call adds
// at the head, so the list ends up in reverse order of placing, with the last area first.
template <class T>
void Place(CLedProgramObj* program, T* area, int x, int y, int width, int height)
{
    program->m_areas.AddHead(area);
    area->m_pProgram = program;
    area->m_nX = x;
    area->m_nY = y;
    area->m_nWidth = width;
    area->m_nHeight = height;
}

// The six areas fit the 256 x 64 screen without overlapping: the clock takes x 0 to 31, the date
// and count-down share x 32 to 179 in rows 0 to 15 and 16 to 31, and the three sensor areas fill x
// 0 to 191 from row 32.
std::unique_ptr<CLedScreenObj> ClockScreen(int model)
{
    auto screen = std::make_unique<CLedScreenObj>(QStringLiteral("屏1"), 256, 64);
    screen->SetCardModel(model);
    screen->m_nColorType = 1;
    screen->m_nScreenNo = 1;
    CLedProgramObj* program = screen->AddNewProgram();
    Place(program, new CLedClockObj(QStringLiteral("时钟1")), 0, 0, 32, 32);
    Place(program, new CLedDateObj(QStringLiteral("日期1")), 32, 0, 148, 16);
    auto* countDown = new CLedTimeObj(QStringLiteral("倒计时1"));
    // A fixed target keeps the count-down's setting the same in every run.
    countDown->m_dtTarget = COleDateTime(2020, 1, 1, 0, 0, 0);
    Place(program, countDown, 32, 16, 148, 16);
    Place(program, new CLedTemperObj(QStringLiteral("温度1")), 0, 32, 64, 16);
    Place(program, new CLedHumidityObj(QStringLiteral("湿度1")), 64, 32, 64, 16);
    Place(program, new CLedNoiseObj(QStringLiteral("噪音1")), 128, 32, 64, 16);
    return screen;
}

} // namespace

class ClockAreaSend : public SendTest, public ::testing::WithParamInterface<std::pair<int, Via>>
{};

TEST_P(ClockAreaSend, CardStoresTheCompiledAreas)
{
    auto screen = ClockScreen(GetParam().first);
    SimCard& card = Attach(*screen, GetParam().second);
    // The address is 1 because all the routes here are network ones; it also equals the screen
    // number.
    const ExpectedData expected = CompileExpected(*screen, 1);
    auto cmd = std::make_unique<CLedDataCmdObj>(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(*cmd), 1) << qPrintable(Statuses(screen->GetScreenId()).join('|'));
    const SimCardState state = card.State();
    EXPECT_EQ(Hex(state.programData1), Hex(expected.data1.Data()));
    // Series 0 is the classic card, which takes its programs in one pass, so there is no second
    // block to compare.
    if (screen->m_nCardSeries != 0)
        EXPECT_EQ(Hex(state.programData2), Hex(expected.data2.Data()));
}

INSTANTIATE_TEST_SUITE_P(Series, ClockAreaSend,
                         ::testing::Values(std::pair{5, Via::Tcp}, std::pair{16, Via::Udp},
                                           std::pair{41, Via::Udp}));
