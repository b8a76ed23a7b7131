// The table editor on a real X server: the outer test starts Xvfb and runs this program again
// inside it, where the inner test opens the editor from the property pane's table command on a
// 480 x 64 picture area, works on the table with the mouse and the keys, closes it, and leaves
// screenshots in KORV_SCREENSHOT_DIR (a temporary folder when unset).
#include "common/TempHome.h"
#include "forms/LedDialogFactory.h"
#include "forms/PropertyGridWidget.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedFileItem.h"
#include "model/LedPicObj.h"
#include "model/ModelFixture.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/TextIds.h"
#include "shell/LedPropertyGrid.h"
#include "tableeditor/GridView.h"
#include "tableeditor/InPlaceEdit.h"
#include "tableeditor/LedScreenGridEditDlg.h"
#include "tableeditor/TableDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The area's preview on the design surface: it shows the first page of the entry it shows.
class PreviewLabel : public QLabel, public IAreaPreviewWindow
{
public:
    // The fixed size matches the 480 x 64 area made in the inner test, so a page is drawn at its
    // own size.
    PreviewLabel() { setFixedSize(480, 64); }
    void DrawContent() override {}
    void RefreshContent() override {}
    void StartPlay(int) override {}
    void StopPlay(int) override {}
    void FitToContent() override {}
    void SetCurrentFile(CLedFileItem* item) override
    {
        m_item = item;
        // A null entry, or one with no preview frames yet, leaves the previous picture on the
        // label; the check also keeps GetFrame(0) within range.
        if (item && item->m_previewFrames.GetCount() > 0)
            setPixmap(QPixmap::fromImage(item->m_previewFrames.GetFrame(0)));
    }
    void SyncAreaRect(bool) override {}
    void Invalidate() override { update(); }
    QSize GetClientSize() const override { return QSize(480, 64); }
    void DetachArea() override {}

private:
    CLedFileItem* m_item = nullptr;
};

QString ShotDir()
{
    // Being static, the temporary folder lasts until the process ends and is then deleted with its
    // pictures. A variable that is set but empty also falls back to it.
    static QTemporaryDir fallback;
    const QString dir = qEnvironmentVariable("KORV_SCREENSHOT_DIR");
    return dir.isEmpty() ? fallback.path() : dir;
}

void Shot(const QString& name)
{
    // Pending events are handled first, then 150 ms are allowed for the painting to reach the X
    // server. Grabbing window 0 takes the whole screen, so both the main window and an open dialog
    // are in the picture.
    QApplication::processEvents();
    QTest::qWait(150);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    shot.save(QDir(ShotDir()).filePath(name));
}

// The point is used directly as a click position on the grid's viewport, so it follows the current
// layout instead of fixed pixel positions.
QPoint Centre(CGridView* view, int row, int col)
{
    QRect rc;
    view->GetCellRect(row, col, &rc);
    return rc.center();
}

void Press(QWidget* port, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::mouseClick(port, Qt::LeftButton, mods, at);
}

// Types a text key by key, Chinese characters included (QTest's key clicks take ASCII only).
void Type(QWidget* to, const QString& text)
{
    for (QChar c : text) {
        // The key code is 0 and the character travels only in the event's text. Each QChar is one
        // UTF-16 unit, which is enough for the characters typed here.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &release);
    }
}

int FileItems(CPropertyGrid* grid)
{
    CPropertyGridItem* list = grid->FindItem(CLedAreaPropertyGrid::kIdFileList);
    // A missing list node gives -1, so it can't be mistaken for a list that exists and is empty,
    // which gives 0.
    return list ? list->GetChildCount() : -1;
}

} // namespace

TEST(TableEditorLook, UnderXvfb)
{
    // Both runs use the same program, and this variable tells them apart: set, this test skips
    // itself; unset, the inner test does.
    if (qEnvironmentVariableIsSet("KORV_TABLES_INNER"))
        GTEST_SKIP() << "the inner run";
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess x;
    // With -displayfd 1 the server picks a free display number itself and writes it to standard
    // output, so no number has to be fixed in advance and parallel runs don't collide.
    x.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(x.waitForStarted(10000));
    QByteArray display;
    QDeadlineTimer ready(20000);
    // The number may arrive in pieces, and only the newline shows it is complete. The loop also
    // ends after 20 seconds or when the server exits, and the assertion below then fails.
    while (!display.contains('\n') && !ready.hasExpired() && x.state() == QProcess::Running) {
        x.waitForReadyRead(500);
        display += x.readAllStandardOutput();
    }
    ASSERT_TRUE(display.contains('\n')) << "Xvfb gave no display";
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The trimmed output becomes the display name: "99\n" gives ":99".
    env.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    // This overrides any platform inherited from the environment, such as an offscreen one, so
    // that the inner run really talks to the X server.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KORV_TABLES_INNER", "1");
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TableEditorLook.Inside"});
    ASSERT_TRUE(inner.waitForStarted(10000));
    const bool finished = inner.waitForFinished(240000);
    const QByteArray output = inner.readAll();
    // Both processes are dealt with before the assertions, because a failed ASSERT returns at once
    // and would skip the orderly shutdown of the server.
    if (!finished)
        inner.kill();
    x.terminate();
    x.waitForFinished(10000);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
    // The exit code alone proves too little: a skipped test also exits with 0, but is then
    // reported as 0 tests passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(TableEditorLook, Inside)
{
    if (!qEnvironmentVariableIsSet("KORV_TABLES_INNER"))
        GTEST_SKIP() << "runs under Xvfb only";
    TempHome home;
    QDir().mkpath(DocumentDir());
    ScreenFixture screen(2, 480, 64, 1);
    auto* area = screen.Add(new CLedPicObj(QString::fromUtf16(u"图片区")), 0, 0, 480, 64);

    QWidget window;
    // The layout belongs to the window and makes the preview and the pane its children, so all
    // three are deleted with the window.
    auto* layout = new QHBoxLayout(&window);
    auto* preview = new PreviewLabel;
    auto* pane = new CLedPropertyGrid;
    pane->setMinimumSize(300, 300);
    layout->addWidget(preview, 0, Qt::AlignTop);
    layout->addWidget(pane);
    window.move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    area->SetPreviewWindow(preview);
    CLedDialogFactory factory;
    RegisterTableDialogs(factory);
    pane->SetDialogFactory(&factory);
    pane->ShowObject(area);
    pane->ShowFileToolBar(true);
    QAction* tableCommand = pane->FileAction(32852);
    ASSERT_TRUE(tableCommand);
    // The list starts empty, so the single item found at the end must come from the table command.
    EXPECT_EQ(FileItems(pane->Grid()), 0);

    // A failed ASSERT inside the lambda leaves only the lambda. This flag is set on its last
    // stretch, so the test body can tell whether every step was reached.
    bool driven = false;
    QString pagesShown;
    int pagesOfEntry = -1;
    // The command below blocks while its modal dialog is open, so the steps are queued beforehand
    // and run from the dialog's own event loop.
    QTimer::singleShot(300, [&] {
        auto* dlg = qobject_cast<CLedScreenGridEditDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
        CGridView* view = dlg->GridView();
        QWidget* port = view->viewport();
        CGridCtrl& grid = dlg->Grid();
        // "表格" on a 480 x 64 area: 3 x 8 with the headings.
        EXPECT_EQ(grid.GetRowCount(), 3);
        EXPECT_EQ(grid.GetColumnCount(), 8);

        // Select with the mouse, Shift, Ctrl and the arrows.
        Press(port, Centre(view, 1, 1));
        Press(port, Centre(view, 2, 2), Qt::ShiftModifier);
        EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 2, 2));
        Press(port, Centre(view, 1, 6), Qt::ControlModifier);
        // The block (1,1)-(2,2) holds 4 cells, and the Ctrl press adds (1,6) to make 5.
        EXPECT_EQ(grid.GetSelectedCount(), 5);
        // Left moves from (1,6) to (1,5) and drops the old selection; Shift+Down then extends it
        // to (2,5).
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 5, 2, 5));

        // Merge (1,1)-(2,2) and write into the block.
        Press(port, Centre(view, 1, 1));
        Press(port, Centre(view, 2, 2), Qt::ShiftModifier);
        dlg->CommandAction(TextId::kCmdTableMerge)->trigger();
        EXPECT_EQ(grid.GetMergedRanges().size(), 1u);
        // Pressing outside the block first makes (1,1) an unselected cell again, so the next press
        // takes the focus for typing.
        Press(port, Centre(view, 1, 3));
        Press(port, Centre(view, 1, 1));
        // The first letter goes to the grid, which opens the edit window with it; the rest must go
        // to that window. "M" and "erged 合并" together give the text checked below.
        QTest::keyClicks(view, QStringLiteral("M"));
        ASSERT_TRUE(view->GetEditWnd());
        Type(view->GetEditWnd(), QString::fromUtf16(u"erged 合并"));
        QTest::keyClick(view->GetEditWnd(), Qt::Key_Return);
        EXPECT_EQ(grid.GetItemText(1, 1), QString::fromUtf16(u"Merged 合并"));

        // Format: (1,3)-(2,4) bold, right-aligned, green.
        Press(port, Centre(view, 1, 3));
        Press(port, Centre(view, 2, 4), Qt::ShiftModifier);
        dlg->CommandAction(TextId::kTableBold)->trigger();
        dlg->CommandAction(TextId::kTableAlignRight)->trigger();
        auto* colour = dlg->findChild<QToolButton*>(QStringLiteral("cmd%1").arg(TextId::kTableTextColour));
        ASSERT_TRUE(colour);
        QAction* green = colour->menu()->findChild<QAction*>(QStringLiteral("colour1"));
        ASSERT_TRUE(green);
        green->trigger();
        // The two checks use opposite corners, (2,4) and (1,3), to show that the format reached
        // the whole selection and not just the cell with the focus.
        EXPECT_EQ(grid.GetCell(2, 4)->GetTextClr(), RGB(0, 255, 0));
        EXPECT_EQ(grid.GetCell(1, 3)->GetFont()->lfWeight, 700);

        // Edit in place: type into (1,3), Tab to (1,4), F2 on (2,3). (A press on a selected
        // cell leaves the focus where it is: an unselected cell is pressed first.)
        Press(port, Centre(view, 2, 6));
        Press(port, Centre(view, 1, 3));
        QTest::keyClicks(view, QStringLiteral("12"));
        // Tab stores "12" and opens the editor on the next cell, so "34" is typed without another
        // press.
        QTest::keyClick(view->GetEditWnd(), Qt::Key_Tab);
        ASSERT_TRUE(view->GetEditWnd());
        QTest::keyClicks(view->GetEditWnd(), QStringLiteral("34"));
        QTest::keyClick(view->GetEditWnd(), Qt::Key_Return);
        Press(port, Centre(view, 2, 3));
        QTest::keyClick(view, Qt::Key_F2);
        ASSERT_TRUE(view->GetEditWnd());
        Type(view->GetEditWnd(), QString::fromUtf16(u"价"));
        QTest::keyClick(view->GetEditWnd(), Qt::Key_Return);
        EXPECT_EQ(grid.GetItemText(1, 3), QStringLiteral("12"));
        EXPECT_EQ(grid.GetItemText(1, 4), QStringLiteral("34"));
        EXPECT_EQ(grid.GetItemText(2, 3), QString::fromUtf16(u"价"));

        // One row more does not fit the 64-pixel area: the page count follows.
        dlg->CommandAction(TextId::kCmdTableAddRow)->trigger();
        dlg->CommandAction(TextId::kCmdTableAddRow)->trigger();
        // The page count is read only after the delayed save has finished; the wait ends as soon
        // as that happens, with 5 seconds as the limit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->IsSavePending(); }, 5000));
        QTest::qWait(100);
        pagesShown = dlg->PageCountLabel()->text();
        pagesOfEntry = dlg->PageCount();
        // Row 3 exists only because of the added rows: the table began with 3 rows, numbered 0 to
        // 2.
        Press(port, Centre(view, 3, 2));
        QTest::keyClicks(view, QStringLiteral("p2"));
        QTest::keyClick(view->GetEditWnd(), Qt::Key_Return);
        Press(port, Centre(view, 2, 6));
        Shot(QStringLiteral("table-editor.png"));
        driven = true;
        // Closing ends the modal loop and lets the blocked command return. There is no further
        // wait for a save after "p2", so finding it in the file later shows that the last edit is
        // stored too.
        dlg->close();
    });
    tableCommand->trigger();
    ASSERT_TRUE(driven);
    EXPECT_EQ(pagesOfEntry, 2);
    EXPECT_EQ(pagesShown, QStringLiteral("2"));

    // Closed: the play list holds the table once, and the pane lists it once.
    ASSERT_EQ(area->m_fileList.GetCount(), 1);
    const CLedFileItem* entry = area->m_fileList.GetAt(0);
    EXPECT_EQ(entry->m_nFileType, CONTENT_TABLE);
    EXPECT_EQ(entry->m_previewFrames.GetCount(), 2);
    EXPECT_EQ(FileItems(pane->Grid()), 1);
    // A fresh grid reads the entry's file, so the texts are checked as stored on disk and not as
    // held by the dialog.
    CGridCtrl saved;
    ASSERT_EQ(saved.LoadGridFile(entry->m_strPath), 1);
    EXPECT_EQ(saved.GetItemText(1, 1), QString::fromUtf16(u"Merged 合并"));
    EXPECT_EQ(saved.GetItemText(3, 2), QStringLiteral("p2"));
    preview->SetCurrentFile(area->m_fileList.GetAt(0));
    Shot(QStringLiteral("after-close.png"));
    // The preview is deleted with the window, which goes before the screen declared above it, so
    // the area must let go of the pointer first.
    area->SetPreviewWindow(nullptr);
}
