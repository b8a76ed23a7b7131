// The picture area's page: its play-list actions on the model and on a playing preview, the effects
// given to the entries below, the stay-time hold, the table and rich-text editors through the
// dialog factory, and the project file after the page's edits.
#include "PageFixture.h"
#include "designer/LedPicScreen.h"
#include "designer/LedScreen.h"
#include "forms/LedDialogFactory.h"
#include "forms/TextFormat.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedFileItem.h"
#include "model/LedFileManageList.h"
#include "model/LedPicObj.h"
#include "model/ModelGlobals.h"
#include "pages/LedObjPropertPic.h"
#include "tableeditor/LedScreenGridEditDlg.h"
#include "tableeditor/TableDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace {

// A preview window that plays: it records when it is stopped and started.
struct PlayingPreview : RecordingPreview
{
    bool playing = true;
    void StartPlay(int) override
    {
        calls << "start";
        playing = true;
    }
    void StopPlay(int) override
    {
        calls << "stop";
        playing = false;
    }
    bool IsPlaying() const override { return playing; }
    QSize GetClientSize() const override { return {64, 32}; }
};

QString Picture(const QString& folder, const QString& name, QColor colour)
{
    QImage img(32, 16, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = QDir(folder).filePath(name);
    EXPECT_TRUE(img.save(path));
    return path;
}

class PicPageTest : public PageFixture
{
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        QDir().mkpath(DocumentDir());
        pic = new CLedPicObj(QStringLiteral("pic"));
        program->m_areas.AddHead(pic);
        pic->SetProgram(program);
        pic->m_nWidth = 64;
        pic->m_nHeight = 32;
        page = host->PicturePage();
        page->SetDialogFactory(&factory);
        factory.SetMessageSink([this](QWidget*, const QString& text) { messages << text; });
        user.chooseFiles = [this](const IMessageService::FileRequest& request) {
            filters << request.filter;
            return request.mode == IMessageService::FileRequest::OpenMany ? chosen : chosen.mid(0, 1);
        };
    }
    // n pictures added through the page's picture button.
    void AddPictures(int n)
    {
        chosen.clear();
        const QColor colours[] = {Qt::red, Qt::green, Qt::yellow, Qt::blue, Qt::white};
        for (int i = 0; i < n; ++i)
            chosen << Picture(DocumentDir(), QStringLiteral("p%1.png").arg(i), colours[i % 5]);
        page->OnAddPicture();
    }
    // The entries' paths as the page lists them and as the card data compiles them.
    QStringList Shown() const
    {
        QStringList paths;
        for (quint64 id : page->LineIds())
            for (CLedFileItem* e : pic->m_fileList.m_items)
                if (e->m_nEntryId == id)
                    paths << e->m_strPath;
        return paths;
    }
    QStringList Compiled() const
    {
        QStringList paths;
        for (const auto& e : pic->m_fileList.CardEntries())
            paths << e.path;
        return paths;
    }
    void SelectLine(int row) { Control<QListWidget>("fileList")->setCurrentRow(row); }
    CLedFileItem* Line(int row) const
    {
        const quint64 id = page->LineIds().value(row);
        for (CLedFileItem* e : pic->m_fileList.m_items)
            if (e->m_nEntryId == id)
                return e;
        return nullptr;
    }

    CLedPicObj* pic = nullptr;
    CLedObjPropertPic* page = nullptr;
    CLedDialogFactory factory;
    QStringList chosen;
    QStringList filters;
};

} // namespace

TEST_F(PicPageTest, ListActionsKeepTheShownOrderTheCompiledOrderAndRestartPlay)
{
    PlayingPreview preview;
    pic->SetPreviewWindow(&preview);
    host->ShowObject(pic);
    ASSERT_EQ(host->CurrentPage(), page);
    AddPictures(3);
    ASSERT_EQ(pic->m_fileList.GetCount(), 3);
    // Files join in the order chosen, as the last lines; the last one is selected.
    EXPECT_EQ(Shown(), chosen);
    EXPECT_EQ(page->SelectedEntry(), Line(2));
    // The content filter as the dialog takes it, "*jpg" with its dot.
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters.last().contains(QStringLiteral("*.jpg"))) << filters.last().toStdString();
    EXPECT_FALSE(filters.last().contains(QStringLiteral(" *jpg")));

    struct Step
    {
        const char* what;
        int select;
        void (*run)(CLedObjPropertPic*);
        QList<int> order; // of the original files, top to bottom
        int selected;     // the original file selected after
        bool changes;     // the list changes: play stops first and starts again after
    };
    const Step steps[] = {
        {"up from the last line", 2, [](CLedObjPropertPic* p) { p->OnMoveFileUp(); }, {0, 2, 1}, 2, true},
        {"up from the first line does nothing",
         0,
         [](CLedObjPropertPic* p) { p->OnMoveFileUp(); },
         {0, 2, 1},
         0,
         false},
        {"down from the first line",
         0,
         [](CLedObjPropertPic* p) { p->OnMoveFileDown(); },
         {2, 0, 1},
         0,
         true},
        {"down from the last line does nothing",
         2,
         [](CLedObjPropertPic* p) { p->OnMoveFileDown(); },
         {2, 0, 1},
         1,
         false},
        {"delete the middle line", 1, [](CLedObjPropertPic* p) { p->OnDeleteFile(); }, {2, 1}, 1, true},
        {"delete the last line selects the new last",
         1,
         [](CLedObjPropertPic* p) { p->OnDeleteFile(); },
         {2},
         2,
         true},
        {"delete the only line", 0, [](CLedObjPropertPic* p) { p->OnDeleteFile(); }, {}, -1, true},
    };
    const QStringList files = chosen;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        SelectLine(s.select);
        preview.calls.clear();
        s.run(page);
        QStringList expected;
        for (int i : s.order)
            expected << files[i];
        EXPECT_EQ(Shown(), expected);
        EXPECT_EQ(Compiled(), expected);
        if (s.selected >= 0)
            EXPECT_EQ(page->SelectedEntry() ? page->SelectedEntry()->m_strPath : QString(),
                      files[s.selected]);
        else
            EXPECT_EQ(page->SelectedEntry(), nullptr);
        // A change of the list stops the play first and starts it again after.
        if (s.changes) {
            ASSERT_GE(preview.calls.size(), 2) << preview.calls.join(u',').toStdString();
            EXPECT_EQ(preview.calls.first(), "stop");
            EXPECT_EQ(preview.calls.last(), "start");
        }
        EXPECT_TRUE(preview.playing);
    }
    pic->SetPreviewWindow(nullptr);
}

TEST_F(PicPageTest, MovedOrderShowsAgainAfterAnotherObject)
{
    host->ShowObject(pic);
    AddPictures(3);
    SelectLine(0);
    page->OnMoveFileDown();
    const QList<quint64> moved = page->LineIds();
    host->ShowObject(program);
    host->ShowObject(pic);
    EXPECT_EQ(page->LineIds(), moved);
    EXPECT_EQ(Shown(), Compiled());
}

TEST_F(PicPageTest, EffectsGoToTheSelectedEntryOrEveryEntryBelow)
{
    host->ShowObject(pic);
    AddPictures(5);
    auto* speed = Control<QComboBox>("speed");
    auto* effect = Control<QComboBox>("effect");
    auto* apply = Control<QCheckBox>("applyFollowing");
    ASSERT_TRUE(speed && effect && apply);
    for (CLedFileItem* e : pic->m_fileList.m_items)
        e->m_nSpeed = 0;

    // Without the check only the selected entry changes.
    SelectLine(1);
    speed->setCurrentIndex(speed->findData(7));
    EXPECT_EQ(Line(1)->m_nSpeed, 7);
    for (int row : {0, 2, 3, 4})
        EXPECT_EQ(Line(row)->m_nSpeed, 0) << row;

    // The check gives the selected entry's values to the entries below it at once, and then
    // every change reaches them; the line above keeps its own.
    Line(1)->m_nStayTime = 9;
    page->OnFileSelChange();
    apply->click();
    EXPECT_EQ(pic->m_bApplyToFollowing, 1);
    for (int row : {1, 2, 3, 4}) {
        EXPECT_EQ(Line(row)->m_nSpeed, 7) << row;
        EXPECT_EQ(Line(row)->m_nStayTime, 9) << row;
    }
    speed->setCurrentIndex(speed->findData(12));
    effect->setCurrentIndex(2);
    for (int row : {1, 2, 3, 4}) {
        EXPECT_EQ(Line(row)->m_nSpeed, 12) << row;
        EXPECT_EQ(Line(row)->m_nEffect, effect->itemData(2).toInt()) << row;
    }
    EXPECT_EQ(Line(0)->m_nSpeed, 0);
    EXPECT_EQ(Line(0)->m_nStayTime, 0);

    // Selecting a line shows its own values.
    SelectLine(0);
    EXPECT_EQ(speed->currentData().toInt(), 0);
}

TEST_F(PicPageTest, StayTimeIsHeldAt255InTheEntryAndTheEdit)
{
    host->ShowObject(pic);
    AddPictures(2);
    auto* stay = Control<QLineEdit>("stay");
    ASSERT_TRUE(stay);
    SelectLine(0);
    struct Case
    {
        const char* typed;
        int stored;
        const char* shown;
    };
    const Case cases[] = {{"300", 255, "255"}, {"255", 255, "255"}, {"12", 12, "12"}, {"", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        stay->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(Line(0)->m_nStayTime, c.stored);
        EXPECT_EQ(stay->text(), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(Line(1)->m_nStayTime, 0);
    // Storing the whole page holds it too.
    stay->blockSignals(true);
    stay->setText(QStringLiteral("400"));
    stay->blockSignals(false);
    page->ExchangeObject(true);
    EXPECT_EQ(Line(0)->m_nStayTime, 255);
    EXPECT_EQ(stay->text(), QStringLiteral("255"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(PicPageTest, NewRichTextJoinsOnlyWhenTheEditorSavedAFile)
{
    host->ShowObject(pic);
    AddPictures(1);
    const int before = pic->m_fileList.GetCount();

    // Not available yet: a message, nothing added.
    page->OnAddRichText();
    EXPECT_EQ(pic->m_fileList.GetCount(), before);
    EXPECT_EQ(messages.size(), 1);

    // What the editor was given: the file, the area and the page size.
    struct Seen
    {
        QString path;
        CLedAreaObj* area;
        QSize size;
        int vAlign;
    };
    bool save = false;
    QList<Seen> seen;
    factory.Register(LedDialogKind::RichTextEditor, [&](const LedDialogRequest& r) {
        seen << Seen{*r.filePath, r.area, r.formatSize, *r.textVAlign};
        if (!save)
            return int(CLedDialogFactory::kCancel);
        QFile f(*r.filePath);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Hello}");
        *r.textVAlign = 1;
        return int(CLedDialogFactory::kOk);
    });
    page->OnAddRichText();
    EXPECT_EQ(pic->m_fileList.GetCount(), before);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_FALSE(seen[0].path.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(seen[0].path));

    save = true;
    page->OnAddRichText();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].area, pic);
    EXPECT_EQ(seen[1].size, QSize(64, 32));
    ASSERT_EQ(pic->m_fileList.GetCount(), before + 1);
    CLedFileItem* added = Line(before);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->m_strPath, seen[1].path);
    EXPECT_EQ(added->m_nFileType, CONTENT_RICHTEXT);
    EXPECT_EQ(added->m_nVAlign, 1);
    EXPECT_EQ(page->SelectedEntry(), added);

    // A double click edits it with the same editor, on its own file and alignment.
    seen.clear();
    page->EditSelectedFile();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].path, added->m_strPath);
    EXPECT_EQ(seen[0].vAlign, 1);
    EXPECT_EQ(pic->m_fileList.GetCount(), before + 1);
}

TEST_F(PicPageTest, NewTablesTakeTheFirstFreeNumberAndJoinOnceOnTheirFirstSave)
{
    RegisterTableDialogs(factory);
    // 表格1.grid belongs to someone else (another area, another project): it is not reused.
    const QString word = LoadStr(TextId::kWordTable);
    const QString taken = QDir(DocumentDir()).filePath(word + QStringLiteral("1.grid"));
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not ours");
    }
    PlayingPreview preview;
    pic->SetPreviewWindow(&preview);
    host->ShowObject(pic);
    AddPictures(1);
    const QString picture = Line(0)->m_strPath;
    SelectLine(0); // a picture line selected: it is never made to show the table

    int saves = 0;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CLedScreenGridEditDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->IsSavePending(); }, 5000));
        QCoreApplication::processEvents();
        saves = pic->m_fileList.GetCount();
        dlg->close();
    });
    page->OnAddTable();
    const QString table = QDir(DocumentDir()).filePath(word + QStringLiteral("2.grid"));
    EXPECT_TRUE(QFileInfo::exists(table));
    EXPECT_EQ(saves, 2); // it joined while the editor was still open
    ASSERT_EQ(pic->m_fileList.GetCount(), 2);
    EXPECT_EQ(Line(0)->m_strPath, picture);
    EXPECT_EQ(Line(0)->m_nFileType, CONTENT_PICTURE);
    EXPECT_EQ(QFileInfo(Line(1)->m_strPath).absoluteFilePath(), QFileInfo(table).absoluteFilePath());
    EXPECT_EQ(Line(1)->m_nFileType, CONTENT_TABLE);
    EXPECT_EQ(page->SelectedEntry(), Line(1));
    const QByteArray other = [&] {
        QFile f(taken);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(other, QByteArray("not ours"));

    // Another save notice of the same table renders it again and adds nothing; a notice of a
    // table the list lacks appends it. The picture is left alone.
    const quint64 tableId = Line(1)->m_nEntryId;
    Line(1)->m_previewFrames.RemoveAll();
    SelectLine(0);
    page->OnTableSaved(table);
    ASSERT_EQ(pic->m_fileList.GetCount(), 2);
    EXPECT_EQ(Line(1)->m_nEntryId, tableId);
    EXPECT_GT(Line(1)->m_previewFrames.GetCount(), 0);
    EXPECT_EQ(Line(0)->m_strPath, picture);
    const QString copy = QDir(DocumentDir()).filePath(QStringLiteral("copy.grid"));
    ASSERT_TRUE(QFile::copy(table, copy));
    page->OnTableSaved(copy);
    ASSERT_EQ(pic->m_fileList.GetCount(), 3);
    EXPECT_EQ(Line(2)->m_strPath, copy);
    EXPECT_EQ(Line(0)->m_strPath, picture);
    EXPECT_EQ(page->SelectedEntry(), Line(2));
    EXPECT_TRUE(preview.playing);
    pic->SetPreviewWindow(nullptr);
}

// Entries added, moved, deleted and given effects through the page while the real picture window
// plays (run under the sanitizers too).
TEST_F(PicPageTest, EditsWhileTheWindowPlays)
{
    QScrollArea view;
    auto* surface = new CLedScreen;
    view.setWidget(surface);
    surface->SetScreenSize(480, 64);
    surface->SetProgram(program);
    auto* window = dynamic_cast<CLedPicScreen*>(surface->WindowOf(pic));
    ASSERT_TRUE(window);
    std::int64_t now = 0;
    window->SetClock([&now] { return now; });
    const auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {
            now += 10;
            window->Tick();
        }
    };
    host->ShowObject(pic);
    AddPictures(4);
    for (CLedFileItem* e : pic->m_fileList.m_items) {
        e->m_nEffect = 1;
        e->m_nStayTime = 1;
    }
    surface->SetPreviewing(true);
    ASSERT_TRUE(window->IsPlaying());
    tick(30);
    SelectLine(window->Cursor().EntryId() == Line(0)->m_nEntryId ? 0 : 1);
    page->OnDeleteFile(); // the entry in play goes
    EXPECT_TRUE(window->IsPlaying());
    tick(80);
    SelectLine(2);
    page->OnMoveFileUp();
    tick(50);
    page->OnMoveFileDown();
    tick(50);
    Control<QComboBox>("effect")->setCurrentIndex(3);
    Control<QLineEdit>("stay")->setText(QStringLiteral("2"));
    tick(200);
    AddPictures(1);
    tick(50);
    while (pic->m_fileList.GetCount() > 0) {
        SelectLine(0);
        page->OnDeleteFile();
        tick(20);
    }
    EXPECT_TRUE(page->LineIds().isEmpty());
    tick(20);
    surface->SetPreviewing(false);
    surface->SetProgram(nullptr);
}

// The project after the page's edits saves and loads byte-exact, with the order and effects shown.
TEST_F(PicPageTest, ProjectRoundTripsAfterPageEdits)
{
    CKorvelantisDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CLedScreenObj* s = doc.m_listScreens.GetAt(0);
    CLedProgramObj* p = s->m_programs.GetAt(0);
    auto* area = new CLedPicObj(QStringLiteral("pic"));
    p->m_areas.AddHead(area);
    area->SetProgram(p);
    pic = area;
    host->ShowObject(area);
    AddPictures(3);
    SelectLine(2);
    page->OnMoveFileUp();
    Control<QComboBox>("speed")->setCurrentIndex(5);
    Control<QLineEdit>("stay")->setText(QStringLiteral("300"));
    const QStringList shown = Shown();
    host->ShowObject(nullptr);

    const QString a = home.filePath(QStringLiteral("a.kvp"));
    const QString b = home.filePath(QStringLiteral("b.kvp"));
    ASSERT_TRUE(doc.OnSaveDocument(a)) << doc.GetLastError().toStdString();
    CKorvelantisDoc again;
    g_nProjectCounter1 = g_nTextFileCounter = g_nProjectCounter3 = g_nProjectCounter4 = 0;
    ASSERT_TRUE(again.OnOpenDocument(a)) << again.GetLastError().toStdString();
    ASSERT_TRUE(again.OnSaveDocument(b)) << again.GetLastError().toStdString();
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), fb.readAll());

    auto* loaded =
        dynamic_cast<CLedPicObj*>(again.m_listScreens.GetAt(0)->m_programs.GetAt(0)->m_areas.GetAt(0));
    ASSERT_TRUE(loaded);
    QStringList order;
    for (const auto& e : loaded->m_fileList.CardEntries())
        order << e.path;
    EXPECT_EQ(order, shown);
    const CLedFileItem* moved = loaded->m_fileList.GetAt(1); // the second line from the top
    EXPECT_EQ(moved->m_strPath, shown[1]);
    EXPECT_EQ(moved->m_nStayTime, 255);
    pic = nullptr;
}

// A file that is no picture (text named .png) and a picture file gone since it was added show
// black in the preview; the page marks their lines and names the selected one below the list.
TEST_F(PicPageTest, AnUnreadableFileIsNamedBelowTheList)
{
    PlayingPreview preview;
    pic->SetPreviewWindow(&preview);
    host->ShowObject(pic);
    AddPictures(2);
    const QString fake = QDir(DocumentDir()).filePath("text.png");
    {
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no picture\n");
    }
    chosen = {fake};
    page->OnAddPicture();
    ASSERT_EQ(pic->m_fileList.GetCount(), 3);
    QCoreApplication::processEvents();
    auto* problem = Control<QLabel>("fileProblem");
    ASSERT_NE(problem, nullptr);
    auto* list = Control<QListWidget>("fileList");
    // The new line is selected: named, and its line marked; the readable ones are not.
    EXPECT_FALSE(problem->isHidden());
    EXPECT_EQ(problem->text(), FormatText(LoadStr(TextId::kPicFileUnreadable), {Line(2)->m_strName}));
    EXPECT_FALSE(Line(2)->m_strRenderError.isEmpty());
    EXPECT_TRUE(list->item(2)->toolTip().contains(Line(2)->m_strRenderError));
    SelectLine(0);
    EXPECT_TRUE(problem->isHidden());
    EXPECT_EQ(list->item(0)->toolTip(), Line(0)->m_strPath);

    // A picture removed from the disk: rendered again (as when the project is opened), named too.
    ASSERT_TRUE(QFile::remove(Line(0)->m_strPath));
    pic->m_fileList.ClearFrames();
    pic->m_fileList.RenderAllFrames();
    SelectLine(1);
    SelectLine(0);
    EXPECT_FALSE(problem->isHidden());
    EXPECT_EQ(problem->text(), FormatText(LoadStr(TextId::kPicFileUnreadable), {Line(0)->m_strName}));
    pic->SetPreviewWindow(nullptr);
}
