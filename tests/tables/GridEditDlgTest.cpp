// The table editor and the table properties dialog.
#include "WorkbookFixtures.h"
#include "common/TempHome.h"
#include "common/TestMessages.h"
#include "forms/LedDialogFactory.h"
#include "forms/PropertyGridWidget.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedFileItem.h"
#include "model/LedPicObj.h"
#include "model/ModelFixture.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "tableeditor/GridView.h"
#include "tableeditor/InPlaceEdit.h"
#include "tableeditor/LedScreenGridEditDlg.h"
#include "tableeditor/LedScreenGridPropertyDlg.h"
#include "tableeditor/TableDialogs.h"
#include "tables/GridEditing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Takes the place of the area's preview. The calls do nothing, except that SetCurrentFile keeps
// its argument, which lets a test see which play list entry was put on show, and the size is
// fixed.
struct PreviewWindow : IAreaPreviewWindow
{
    void DrawContent() override {}
    void RefreshContent() override {}
    void StartPlay(int) override {}
    void StopPlay(int) override {}
    void FitToContent() override {}
    void SetCurrentFile(CLedFileItem* item) override { current = item; }
    void SyncAreaRect(bool) override {}
    void Invalidate() override {}
    QSize GetClientSize() const override { return size; }
    void DetachArea() override {}
    CLedFileItem* current = nullptr;
    QSize size{480, 64};
};

// A file that cannot be opened gives a marker text, so that a vanished file does not compare equal
// to an empty one.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Texts(CGridCtrl& g)
{
    QStringList out;
    for (int r = 0; r < g.GetRowCount(); ++r)
        for (int c = 0; c < g.GetColumnCount(); ++c)
            out << g.GetItemText(r, c);
    return out;
}

// Sets up an area with a simple preview and scripted replies: m_chosen is what a file prompt
// returns, m_answer what a question returns, m_questions counts the questions and m_messages lists
// what the user was told. The replies are read at the moment of asking, so a test can change them
// between two closes.
class GridEditDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(DocumentDir());
        m_messages.clear();
        m_user.chooseFiles = [this](const IMessageService::FileRequest&) {
            return m_chosen.isEmpty() ? QStringList() : QStringList{m_chosen};
        };
        m_user.answer = [this](const IMessageService::Question&) {
            ++m_questions;
            return m_answer;
        };
        m_area.m_nWidth = 480;
        m_area.m_nHeight = 64;
        m_area.SetPreviewWindow(&m_preview);
    }
    void TearDown() override
    {
        // The preview is detached first, so that emptying the list has no preview to notify.
        m_area.SetPreviewWindow(nullptr);
        m_area.m_fileList.DeleteAll();
    }
    // Waits until the editor's pending save ran.
    static void Settle(CLedScreenGridEditDlg& dlg)
    {
        // No longer pending does not mean saved: a failed save ends the wait too. The save runs
        // from the event loop, which qWaitFor keeps turning for at most five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.IsSavePending(); }, 5000));
        QCoreApplication::processEvents();
    }
    QString Path(const QString& name) const { return m_home.filePath(name); }

    TempHome m_home;
    PreviewWindow m_preview;
    CLedPicObj m_area{QStringLiteral("pic")};
    CTestMessages m_user;
    // A reference into m_user, so it has to stay declared after it.
    QStringList& m_messages = m_user.told;
    QString m_chosen;
    // Cancel is the default so that an unexpected question leaves the editor open, where the
    // visibility checks notice it.
    int m_answer = CLedScreenGridEditDlg::kCloseCancel;
    int m_questions = 0;
};

} // namespace

TEST_F(GridEditDlgTest, NewTableIsSavedAtOnceAndEveryChangeAfter)
{
    const QString path = Path(QStringLiteral("new.grid"));
    CLedScreenGridEditDlg dlg(nullptr, &m_area);
    // The spy is attached before the path is set, so the first save cannot slip by unseen.
    QSignalSpy saved(&dlg, &CLedScreenGridEditDlg::tableSaved);
    dlg.SetFilePath(path);
    dlg.show();
    EXPECT_EQ(dlg.Grid().GetRowCount(), 3);
    EXPECT_EQ(dlg.Grid().GetColumnCount(), 8);
    EXPECT_TRUE(dlg.windowTitle().endsWith(LoadStr(TextId::kTableDefaultName)));
    Settle(dlg);
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved[0][0].toString(), path);
    EXPECT_TRUE(dlg.windowTitle().endsWith(path));

    dlg.Grid().SetItemText(1, 1, QStringLiteral("x"));
    // MarkModified is what puts a save in line after a change made directly on the grid.
    dlg.MarkModified();
    Settle(dlg);
    EXPECT_EQ(saved.count(), 2);
    CGridCtrl back;
    ASSERT_EQ(back.LoadGridFile(path), 1);
    EXPECT_EQ(back.GetItemText(1, 1), QStringLiteral("x"));
    EXPECT_FALSE(dlg.Grid().GetModified());
    // A question here would be answered with Cancel and keep the editor visible, so the closed
    // editor shows that nothing was asked.
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
}

TEST_F(GridEditDlgTest, FailedSaveIsReportedOnceAndClosingAsks)
{
    // A path under a regular file cannot be written, whoever runs the test.
    ASSERT_TRUE(fixtures::WriteFile(Path(QStringLiteral("plain")), "x"));
    const QString path = Path(QStringLiteral("plain/t.grid"));
    CLedScreenGridEditDlg dlg(nullptr, &m_area);
    QSignalSpy saved(&dlg, &CLedScreenGridEditDlg::tableSaved);
    dlg.SetFilePath(path);
    dlg.show();
    Settle(dlg);
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(dlg.IsSaveFailed());
    // Paused until the next change; the change tries again without another message.
    dlg.MarkModified();
    // The failed state ends with the change itself, before the new attempt has run, and returns
    // when that attempt fails.
    EXPECT_FALSE(dlg.IsSaveFailed());
    Settle(dlg);
    EXPECT_TRUE(dlg.IsSaveFailed());
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_EQ(saved.count(), 0);

    // Closing asks: Cancel stays, Save As saves elsewhere and closes.
    m_answer = CLedScreenGridEditDlg::kCloseCancel;
    dlg.close();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(m_questions, 1);
    m_answer = CLedScreenGridEditDlg::kCloseSaveAs;
    // The name is given without an extension, and the saved path shows that .grid is added.
    m_chosen = Path(QStringLiteral("elsewhere"));
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved[0][0].toString(), Path(QStringLiteral("elsewhere.grid")));
    EXPECT_EQ(dlg.GetFilePath(), Path(QStringLiteral("elsewhere.grid")));
    EXPECT_TRUE(QFileInfo::exists(dlg.GetFilePath()));

    // Discard closes and writes nothing.
    CLedScreenGridEditDlg again(nullptr, &m_area);
    again.SetFilePath(path);
    again.show();
    Settle(again);
    m_answer = CLedScreenGridEditDlg::kCloseDiscard;
    again.close();
    EXPECT_FALSE(again.isVisible());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(GridEditDlgTest, FileThatFailsToLoadIsNeverWrittenOver)
{
    const QString path = Path(QStringLiteral("damaged.grid"));
    CGridCtrl good;
    CGridEditing::NewTable(good, 480, 64);
    ASSERT_EQ(good.SaveGridFile(path), 1);
    QByteArray bytes = Bytes(path);
    // Only the last 20 bytes go, so the file still begins as a proper table and fails for its
    // missing end.
    bytes.truncate(bytes.size() - 20);
    ASSERT_TRUE(fixtures::WriteFile(path, bytes));

    CLedScreenGridEditDlg dlg(nullptr, &m_area);
    dlg.SetFilePath(path);
    dlg.show();
    EXPECT_EQ(m_messages.size(), 1);
    dlg.Grid().SetItemText(1, 1, QStringLiteral("changed"));
    dlg.MarkModified();
    Settle(dlg);
    // With nothing pending the wait above returns at once. Twice the save delay leaves time for a
    // save that was wrongly scheduled to show itself.
    QTest::qWait(2 * CLedScreenGridEditDlg::kSaveDelayMs);
    EXPECT_EQ(Bytes(path), bytes);
    // Save asks for another name; closing asks too.
    m_chosen.clear();
    // Save returns false because the file prompt is left without a choice, and it does not fall
    // back to the damaged path.
    EXPECT_FALSE(dlg.Save());
    EXPECT_EQ(Bytes(path), bytes);
    m_answer = CLedScreenGridEditDlg::kCloseDiscard;
    dlg.close();
    EXPECT_EQ(m_questions, 1);
    EXPECT_EQ(Bytes(path), bytes);
}

TEST_F(GridEditDlgTest, OpenTakesTablesAndWorkbooksByKindAndRefusesTheRest)
{
    const QString path = Path(QStringLiteral("edited.grid"));
    CLedScreenGridEditDlg dlg(nullptr, &m_area);
    QSignalSpy saved(&dlg, &CLedScreenGridEditDlg::tableSaved);
    dlg.SetFilePath(path);
    dlg.show();
    dlg.Grid().SetItemText(1, 1, QStringLiteral("mine"));
    dlg.MarkModified();
    // The first save has to finish before the snapshots are taken, and its signal is cleared
    // below, so that whatever changes later is due to the files being opened.
    Settle(dlg);
    const QByteArray before = Bytes(path);
    const QStringList textsBefore = Texts(dlg.Grid());
    saved.clear();

    // Hostile and damaged workbooks, and foreign files, change neither the table nor its file.
    std::vector<fixtures::XlsxPart> dtd = fixtures::SampleXlsx();
    // Entry 4 of the sample is its worksheet. The declared entity is not used anywhere in the
    // sheet; the document type declaration alone is enough for refusal.
    dtd[4].bytes = "<!DOCTYPE worksheet [<!ENTITY a \"x\">]><worksheet><sheetData/></worksheet>";
    ASSERT_TRUE(fixtures::WriteZip(Path(QStringLiteral("dtd.xlsx")), dtd));
    std::vector<fixtures::XlsxPart> bomb = fixtures::SampleXlsx();
    // The sheet has no cells, but its comment holds 8 << 20 = 8388608 bytes, so size is all that
    // is unusual about it.
    bomb[4].bytes = "<worksheet><sheetData/><!--" + QByteArray(8 << 20, 'a') + "--></worksheet>";
    ASSERT_TRUE(fixtures::WriteZip(Path(QStringLiteral("bomb.xlsx")), bomb));
    ASSERT_TRUE(fixtures::WriteZip(Path(QStringLiteral("whole.xlsx")), fixtures::SampleXlsx()));
    const QByteArray whole = Bytes(Path(QStringLiteral("whole.xlsx")));
    // A zip archive keeps its directory at the end, so half a file has lost the list of its parts.
    ASSERT_TRUE(fixtures::WriteFile(Path(QStringLiteral("cut.xlsx")), whole.left(whole.size() / 2)));
    ASSERT_TRUE(fixtures::WriteFile(Path(QStringLiteral("notes.txt")), "a,b"));
    for (const char* name : {"dtd.xlsx", "bomb.xlsx", "cut.xlsx", "notes.txt", "missing.grid"}) {
        m_messages.clear();
        EXPECT_FALSE(dlg.OpenFile(Path(QString::fromLatin1(name)))) << name;
        EXPECT_EQ(m_messages.size(), 1) << name;
        EXPECT_EQ(Texts(dlg.Grid()), textsBefore) << name;
        EXPECT_FALSE(dlg.IsSavePending()) << name;
        EXPECT_EQ(Bytes(path), before) << name;
        EXPECT_EQ(dlg.GetFilePath(), path) << name;
    }
    EXPECT_EQ(saved.count(), 0);

    // An upper-case workbook name imports into the edited file, not the workbook.
    const QString workbook = Path(QStringLiteral("SHEET.XLSX"));
    ASSERT_TRUE(fixtures::WriteZip(workbook, fixtures::SampleXlsx()));
    const QByteArray workbookBytes = Bytes(workbook);
    m_messages.clear();
    // A workbook is only a source: its cells replace the table, the edited path stays, and the
    // import counts as a change that gets saved there.
    ASSERT_TRUE(dlg.OpenFile(workbook));
    EXPECT_TRUE(m_messages.isEmpty());
    // Both counts include the headings, so the sheet supplies 2 rows and 28 columns.
    EXPECT_EQ(dlg.Grid().GetRowCount(), 3);
    EXPECT_EQ(dlg.Grid().GetColumnCount(), 29);
    EXPECT_EQ(dlg.Grid().GetItemText(2, 1), QStringLiteral("价格"));
    EXPECT_EQ(dlg.Grid().GetItemText(0, 28), QStringLiteral("28"));
    EXPECT_EQ(dlg.Grid().GetCell(1, 1)->GetTextClr(), dlg.CurrentTextColour());
    Settle(dlg);
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved[0][0].toString(), path);
    EXPECT_EQ(Bytes(workbook), workbookBytes);

    // An upper-case table name loads and becomes the edited file.
    const QString other = Path(QStringLiteral("OTHER.GRID"));
    CGridCtrl table;
    CGridEditing::NewTable(table, 200, 64);
    ASSERT_EQ(table.SaveGridFile(other), 1);
    // A table, unlike a workbook, takes over the edited path. It matches its file on loading, so
    // no save is started.
    ASSERT_TRUE(dlg.OpenFile(other));
    EXPECT_EQ(dlg.GetFilePath(), other);
    EXPECT_EQ(dlg.Grid().GetColumnCount(), 3);
    EXPECT_FALSE(dlg.IsSavePending());
    dlg.close();
}

TEST_F(GridEditDlgTest, PlayListTakesTheTableOnceAndThePageCountFollows)
{
    const QString path = CTableDocument::NewTablePath();
    EXPECT_TRUE(path.startsWith(DocumentDir()));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".grid")));
    CLedScreenGridEditDlg dlg(nullptr, &m_area);
    dlg.SetFilePath(path);
    // UpdatePlayList gets the path of the save before and the path of this one, so last has to
    // move on after the call. For the first save both are the same.
    QString last = path;
    QObject::connect(&dlg, &CLedScreenGridEditDlg::tableSaved, &dlg, [&](const QString& saved) {
        CTableDocument::UpdatePlayList(m_area, last, saved);
        last = saved;
    });
    dlg.show();
    Settle(dlg);
    ASSERT_EQ(m_area.m_fileList.GetCount(), 1);
    CLedFileItem* entry = m_area.m_fileList.GetAt(0);
    EXPECT_EQ(entry->m_nFileType, CONTENT_TABLE);
    EXPECT_EQ(m_preview.current, entry);
    EXPECT_EQ(dlg.PageCount(), 1);
    EXPECT_EQ(dlg.PageCountLabel()->text(), QStringLiteral("1"));
    // Two more rows of 20 do not fit 64 pixels: a second page.
    CGridEditing::AppendRow(dlg.Grid());
    CGridEditing::AppendRow(dlg.Grid());
    dlg.MarkModified();
    Settle(dlg);
    EXPECT_EQ(m_area.m_fileList.GetCount(), 1);
    // Three rows take 60 of the 64 pixels and the fourth starts the second page.
    EXPECT_EQ(dlg.PageCountLabel()->text(), QStringLiteral("2"));
    dlg.close();
    // The first path is taken now that its file exists, so a new table gets another name.
    EXPECT_NE(CTableDocument::NewTablePath(), path);
}

TEST_F(GridEditDlgTest, PropertiesEditACopyThatOkApplies)
{
    ScreenFixture single(2, 480, 64, 0);
    auto* area = single.Add(new CLedPicObj(QStringLiteral("p")), 0, 0, 480, 64);
    CGridCtrl grid;
    CGridEditing::NewTable(grid, 480, 64);
    grid.m_nTitleColor = 2;
    grid.m_nGridColor = 1;
    const QString oldTitle = grid.m_strTitle;
    {
        CLedScreenGridPropertyDlg dlg(nullptr, grid, area);
        dlg.show();
        CPropertyGrid* items = dlg.PropertyGrid()->Grid();
        // A single-colour screen offers red for the title and lines, and still shows and keeps a
        // stored colour it cannot show; four backgrounds.
        EXPECT_EQ(items->FindItem(TextId::kTableTitleColour)->GetOptions().size(), 2u);
        EXPECT_EQ(items->FindItem(TextId::kTableGridColour)->GetOptions().size(), 2u);
        EXPECT_EQ(items->FindItem(TextId::kTableBackColour)->GetOptions().size(), 4u);
        EXPECT_EQ(dlg.Block().titleColor, 2);
        ASSERT_TRUE(dlg.PropertyGrid()->CommitValue(items->FindItem(TextId::kTableTitleText),
                                                    QStringLiteral("标题")));
        EXPECT_EQ(grid.m_strTitle, oldTitle); // nothing reaches the table before OK
        dlg.reject();
    }
    EXPECT_EQ(grid.m_strTitle, oldTitle);
    EXPECT_EQ(grid.m_nTitleColor, 2);
    {
        // Without an area there is no screen to narrow the choice, so the title has three colours
        // on offer.
        CLedScreenGridPropertyDlg dlg(nullptr, grid, nullptr);
        dlg.show();
        CPropertyGrid* items = dlg.PropertyGrid()->Grid();
        EXPECT_EQ(items->FindItem(TextId::kTableTitleColour)->GetOptions().size(), 3u);
        ASSERT_TRUE(dlg.PropertyGrid()->CommitValue(items->FindItem(TextId::kTableTitleText),
                                                    QStringLiteral("标题")));
        // The value is committed as the text the list shows and is stored as its index, here 2.
        ASSERT_TRUE(dlg.PropertyGrid()->CommitValue(items->FindItem(TextId::kTableBackColour),
                                                    LoadStr(TextId::kColorYellow)));
        // The start page holds within 1 to 100.
        CPropertyGridItem* start = items->FindItem(TextId::kTableTitleStartPage);
        EXPECT_EQ(start->StepValue(100, 1), 100);
        EXPECT_EQ(start->StepValue(1, -1), 1);
        dlg.accept();
    }
    EXPECT_EQ(grid.m_strTitle, QStringLiteral("标题"));
    EXPECT_EQ(grid.m_nBackColor, 2);
    EXPECT_EQ(grid.m_nGridColor, 1);
}

TEST_F(GridEditDlgTest, FactoryOpensTheEditorForAnArea)
{
    CLedDialogFactory factory;
    RegisterTableDialogs(factory);
    ASSERT_TRUE(factory.IsAvailable(LedDialogKind::TableEditor));
    QString path;
    LedDialogRequest request;
    request.area = &m_area;
    request.filePath = &path;
    int heard = 0;
    request.onSaved = [&](const QString&) { ++heard; };
    // Open runs the editor as a modal dialog and returns only after it closes, so these steps have
    // to be queued first; the zero timer fires inside the dialog's own event loop. The wait for
    // the first save comes before the close so that the file exists and onSaved has been called.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CLedScreenGridEditDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        Settle(*dlg);
        dlg->close();
    });
    EXPECT_EQ(factory.Open(LedDialogKind::TableEditor, request), CLedDialogFactory::kOk);
    // The path went in empty: the editor was given a new name, which came back through the
    // request.
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(heard, 1);
    ASSERT_EQ(m_area.m_fileList.GetCount(), 1);
    EXPECT_EQ(QFileInfo(m_area.m_fileList.GetAt(0)->m_strPath).absoluteFilePath(),
              QFileInfo(path).absoluteFilePath());
}

// Escape closes the editor as the close box does, wherever the focus is in it, and asks what
// the close box asks; while a cell edit is open, Escape first cancels that edit only.
TEST_F(GridEditDlgTest, EscapeClosesAsTheCloseBoxUnlessACellEditIsOpen)
{
    const QString path = Path(QStringLiteral("escape.grid"));
    CLedScreenGridEditDlg dlg(nullptr, &m_area);
    dlg.SetFilePath(path);
    dlg.show();
    // Key presses sent to the window reach the focused widget only while the window is active.
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    Settle(dlg);
    CGridView* view = dlg.GridView();
    const CCellID focus = dlg.Grid().GetFocusCell();
    const QString before = dlg.Grid().GetItemText(focus.row, focus.col);

    // A click on the focus cell opens an edit on it; Escape cancels the edit and the editor stays,
    // with the focus back on the cell.
    QRect cell;
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the view.
    ASSERT_TRUE(view->GetCellRect(focus.row, focus.col, &cell));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_NE(view->GetEditWnd(), nullptr);
    // Keys go to the window, not straight to the edit, so that the focus decides who gets them, as
    // with real typing. The typed text must be gone again after Escape.
    for (const Qt::Key key : {Qt::Key_T, Qt::Key_Y, Qt::Key_P, Qt::Key_E})
        QTest::keyClick(dlg.windowHandle(), key);
    QTest::keyClick(dlg.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(view->GetEditWnd(), nullptr);
    EXPECT_EQ(dlg.Grid().GetItemText(focus.row, focus.col), before);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(m_questions, 0);

    // With the focus on the cell, Escape closes through the close path: a table it cannot save
    // asks, and Cancel stays.
    ASSERT_TRUE(fixtures::WriteFile(Path(QStringLiteral("plain")), "x"));
    // The path is switched to one that cannot be written, so that closing has something to ask
    // about; a saved table would close at once.
    dlg.SetFilePath(Path(QStringLiteral("plain/t.grid")));
    dlg.Grid().SetItemText(focus.row, focus.col, QStringLiteral("changed"));
    dlg.MarkModified();
    Settle(dlg);
    ASSERT_TRUE(dlg.IsSaveFailed());
    m_answer = CLedScreenGridEditDlg::kCloseCancel;
    QTest::keyClick(dlg.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(m_questions, 1);
    EXPECT_TRUE(dlg.isVisible());
    m_answer = CLedScreenGridEditDlg::kCloseDiscard;
    QTest::keyClick(dlg.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(m_questions, 2);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}
