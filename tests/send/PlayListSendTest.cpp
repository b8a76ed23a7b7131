/*
 * Writes real media files into a temporary folder, lists them in a picture area and an animation
 * area, and checks the outcome in two stages. First each area compiles its own body, whose frame
 * count, size and warnings are tested. Then a data command sends the whole screen to a simulated
 * UDP card, and the stored bytes must equal an independent compile. One listed file is never
 * created: it has to give one warning, which the send repeats once as a status and once in the
 * log.
 */
#include "SendFixture.h"

#include "comm/commands/LedDataCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "model/LedAviFileObj.h"
#include "model/LedFileItem.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedVideoObj.h"
#include "tables/GridCtrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

template <class T>
T* AddArea(CLedScreenObj& screen, T* area, int x, int y, int w, int h)
{
    // The head is the program added last, the one TextScreen fills with a single full-size text
    // area. The new area goes in front of that one and needs its back link set by hand.
    CLedProgramObj* program = screen.m_programs.GetHead();
    program->m_areas.AddHead(area);
    area->m_pProgram = program;
    area->m_nX = x;
    area->m_nY = y;
    area->m_nWidth = w;
    area->m_nHeight = h;
    return area;
}

void AddEntry(CLedAreaObj* area, const QString& path, int effect)
{
    auto* item = new CLedFileItem(path, nullptr, area->GetCardSeries(), 0);
    item->m_nEffect = effect;
    item->m_nStayTime = 2;
    // Each entry goes in front, so the list runs in the reverse order of the calls.
    area->m_fileList.AddHead(item);
}

int CountAt(const CLedCardBuffer& body)
{
    // Low byte first: the bytes 05 00 give 5, and 2C 01 give 300.
    return body.At(0) | (body.At(1) << 8);
}

} // namespace

using PlayListSend = SendTest;

// A real PNG, GIF, RTF page, table file and animated-text file compiled into picture and animation
// areas and stored by the simulated card exactly as compiled.
TEST_F(PlayListSend, PicturesPagesAndAnimationsReachTheCard)
{
    const QString folder =
        QDir::temp().filePath(QStringLiteral("korv-playlist-%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString png = folder + QStringLiteral("/a.png");
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString gif = folder + QStringLiteral("/b.gif");
    // Qt may lack a GIF writer, so a failed save drops this entry and lowers the expected frame
    // count instead of failing the test.
    const bool haveGif = picture.save(gif, "GIF");
    const QString rtf = folder + QStringLiteral("/c.rtf");
    QFile page(rtf);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs24 LED page\\par}");
    page.close();
    CLedAviFileObj anim;
    anim.SetFilePath(folder + QStringLiteral("/d.qvf"));
    anim.m_strText = QStringLiteral("AB");
    anim.m_strFaceName = QStringLiteral("WenQuanYi Zen Hei Sharp");
    anim.m_strFontSize = QStringLiteral("9");
    anim.m_nEffect = 0;
    ASSERT_EQ(anim.SaveFile(), 1);

    const QString grid = folder + QStringLiteral("/e.grid");
    CGridCtrl table(2, 2);
    table.SetItemText(0, 0, QStringLiteral("1"));
    table.SetItemText(1, 1, QStringLiteral("2"));
    ASSERT_EQ(table.SaveGridFile(grid), 1);

    auto screen = TextScreen(16, 64, 32);
    auto* pic = AddArea(*screen, new CLedPicObj(QStringLiteral("图片")), 0, 0, 32, 16);
    AddEntry(pic, png, 1);
    if (haveGif)
        AddEntry(pic, gif, 1);
    AddEntry(pic, rtf, 1);
    AddEntry(pic, grid, 1);
    const QString gone = folder + QStringLiteral("/gone.bmp");
    AddEntry(pic, gone, 1); // sent as a dark frame, and named
    auto* vid = AddArea(*screen, new CLedVideoObj(QStringLiteral("动画")), 32, 0, 32, 16);
    AddEntry(vid, anim.m_strPath, 2);

    CLedCardBuffer picBody, vidBody;
    pic->BuildCardData(picBody, 1, 0, 16);
    vid->BuildCardData(vidBody, 1, 0, 16);
    ASSERT_FALSE(picBody.Failed());
    ASSERT_FALSE(vidBody.Failed());
    // Has to stop the test on a mismatch, because the next check indexes the first warning.
    ASSERT_EQ(picBody.Warnings().size(), 1) << qPrintable(picBody.Warnings().join('|'));
    EXPECT_TRUE(picBody.Warnings()[0].contains(gone));
    EXPECT_TRUE(vidBody.Warnings().isEmpty()) << qPrintable(vidBody.Warnings().join('|'));
    // PNG, RTF, table and the missing file give at least one frame each, hence 4, or 5 with the
    // GIF.
    EXPECT_GE(CountAt(picBody), haveGif ? 5 : 4);
    EXPECT_GE(CountAt(vidBody), 2);
    // Every frame: 4 header bytes and 32 x 16 pixels in two planes.
    EXPECT_EQ(picBody.Size(), 2 + CountAt(picBody) * (4 + 2 * 16 * 4));
    // A frame takes 4 + 2 * 16 * 4 = 132 bytes, as 32 pixels fill 4 bytes per row and plane; two
    // frames make 266 with the count.
    EXPECT_EQ(vidBody.Size(), 2 + CountAt(vidBody) * (4 + 2 * 16 * 4));

    SimCard& card = Attach(*screen, Via::Udp);
    const ExpectedData expected = CompileExpected(*screen, 1);
    // Counted before the run and compared as a difference, so earlier reports that name the file
    // do not matter.
    const qsizetype statusesBefore = Statuses(screen->GetScreenId()).filter(gone).size();
    const qsizetype logsBefore = SendLogs(screen->GetScreenId()).filter(gone).size();
    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(cmd), 1) << qPrintable(Statuses(screen->GetScreenId()).join('|'));
    EXPECT_EQ(Statuses(screen->GetScreenId()).filter(gone).size(), statusesBefore + 1);
    EXPECT_EQ(SendLogs(screen->GetScreenId()).filter(gone).size(), logsBefore + 1);
    const SimCardState state = card.State();
    EXPECT_EQ(state.programData1, expected.data1.Data());
    EXPECT_EQ(state.programData2, expected.data2.Data());
    QDir(folder).removeRecursively();
}
