// The animation play-list page: a new animated text joins only once it is saved, the list edited
// while the real preview window plays (run under the sanitizers too), the order shown is the order
// compiled, the speed written into an animated-text file byte-exact and only when it changed, a
// stored speed the list lacks kept, the stay time held in 0-255 and the frame figure.
#include "PageFixture.h"

#include "common/CardDataTestUtil.h"
#include "designer/LedScreen.h"
#include "designer/LedVideoScreen.h"
#include "editors/EditorDialogs.h"
#include "editors/LedAviEditDlg.h"
#include "forms/LedDialogFactory.h"
#include "model/LedFileItem.h"
#include "model/LedVideoObj.h"
#include "model/ModelGlobals.h"
#include "pages/LedObjPropertyVideo.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <sys/stat.h>

namespace {

// An animated-text file: speed 0, "AB", Arial, red, effect 32, "24", bold, centred.
const char* const kQvf = "00 00 00 00"
                         "FF FE FF 02 41 00 42 00"
                         "FF FE FF 05 41 00 72 00 69 00 61 00 6C 00"
                         "FF 00 00 00"
                         "20 00 00 00"
                         "FF FE FF 02 32 00 34 00"
                         "01 00 00 00"
                         "00 00 00 00"
                         "00 00 00 00"
                         "01 00 00 00";

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

ino_t Inode(const QString& path)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class VideoPage : public PageFixture
{
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        QDir().mkpath(DocumentDir());
        video = new CLedVideoObj(QStringLiteral("anim"));
        program->m_areas.AddHead(video);
        video->SetProgram(program);
        video->m_nX = 0;
        video->m_nY = 0;
        video->m_nWidth = 64;
        video->m_nHeight = 32;
        view.setWidget(surface);
        surface->SetScreenSize(480, 64);
        surface->SetProgram(program);
        RegisterEditorDialogs(factory);
        host->SetDialogFactory(&factory);
        host->ShowObject(video);
        page = dynamic_cast<CLedObjPropertyVideo*>(host->CurrentPage());
    }
    void TearDown() override
    {
        surface->SetPreviewing(false);
        surface->SetProgram(nullptr);
        CLedObjPropertyVideo::SetFilesChooser(nullptr);
        CLedAviEditDlg::SetRunner(nullptr);
        PageFixture::TearDown();
    }
    CLedVideoScreen* Window() const { return dynamic_cast<CLedVideoScreen*>(surface->WindowOf(video)); }
    QListWidget* List() const { return Control<QListWidget>("fileList"); }
    QStringList Rows() const
    {
        QStringList out;
        for (int i = 0; i < List()->count(); ++i)
            out << List()->item(i)->text();
        return out;
    }
    // The entries as the card data takes them, oldest first, by name.
    QStringList Compiled() const
    {
        QStringList out;
        for (const auto& e : video->m_fileList.CardEntries())
            out << e.path;
        return out;
    }
    void Open(const QStringList& paths)
    {
        CLedObjPropertyVideo::SetFilesChooser([paths](QWidget*, const QString&, bool) { return paths; });
        Control<QPushButton>("open")->click();
    }
    QString Qvf(const QString& name, const QString& text, int effect = 2)
    {
        CLedAviFileObj f;
        f.SetFilePath(home.filePath(name));
        f.m_strText = text;
        f.m_strFaceName = QStringLiteral("DejaVu Sans");
        f.m_strFontSize = QStringLiteral("12");
        f.m_nEffect = effect;
        EXPECT_EQ(f.SaveFile(), 1);
        return f.m_strPath;
    }
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i) {
            now += 10;
            Window()->Tick();
        }
    }

    CLedDialogFactory factory;
    CLedVideoObj* video = nullptr;
    CLedObjPropertyVideo* page = nullptr;
    QScrollArea view;
    CLedScreen* surface = new CLedScreen;
    std::int64_t now = 0;
};

// "动画": Esc on the untouched editor writes no file and adds nothing; a text saved in the editor
// joins the list once, rendered, and its editor played at 70 ms. A double click on the area's
// preview opens the entry's editor on its own file.
TEST_F(VideoPage, NewAnimatedTextJoinsOnlyWhenSaved)
{
    ASSERT_NE(page, nullptr);
    int runs = 0;
    CLedAviEditDlg::SetRunner([&](CLedAviEditDlg& editor) {
        ++runs;
        editor.show();
        EXPECT_TRUE(editor.m_bSaveOnClose);
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_FALSE(editor.isVisible());
    });
    Control<QPushButton>("newAnimation")->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_TRUE(video->m_fileList.IsEmpty());
    EXPECT_TRUE(QDir(DocumentDir()).entryList({QStringLiteral("*.qvf")}).isEmpty());

    QString written;
    CLedAviEditDlg::SetRunner([&](CLedAviEditDlg& editor) {
        editor.show();
        EXPECT_EQ(editor.FrameInterval(), 70);
        editor.findChild<QPlainTextEdit*>(QStringLiteral("text"))->setPlainText(QStringLiteral("Hello"));
        EXPECT_GT(editor.Frames().GetCount(), 1);
        editor.findChild<QPushButton*>(QStringLiteral("save"))->click();
        written = editor.GetFilePath();
        QTest::keyClick(&editor, Qt::Key_Escape);
    });
    Control<QPushButton>("newAnimation")->click();
    ASSERT_EQ(List()->count(), 1);
    ASSERT_EQ(video->m_fileList.GetCount(), 1);
    CLedFileItem* entry = video->m_fileList.GetAt(0);
    EXPECT_EQ(entry->m_strPath, written);
    EXPECT_EQ(entry->m_nFileType, CONTENT_ANIMATION);
    EXPECT_GT(entry->m_previewFrames.GetCount(), 1);
    EXPECT_EQ(page->SelectedEntry(), entry);
    EXPECT_FALSE(Control<QLabel>("totalFrames")->text().isEmpty());
    EXPECT_EQ(Window()->ShownEntry(), entry);

    QString opened;
    bool asked = true;
    CLedAviEditDlg::SetRunner([&](CLedAviEditDlg& editor) {
        opened = editor.GetFilePath();
        asked = editor.m_bSaveOnClose;
        EXPECT_EQ(editor.m_aviFile.m_strText, QStringLiteral("Hello"));
    });
    video->EditContent();
    EXPECT_EQ(opened, written);
    EXPECT_FALSE(asked);
    EXPECT_EQ(video->m_fileList.GetCount(), 1);
}

// Entries moved, deleted and given effects and speeds while the real window plays: play stops and
// starts again around each change, the rows always show the compiled order, and deleting the last
// entry leaves the window showing none.
TEST_F(VideoPage, ListEditedWhilePreviewing)
{
    ASSERT_NE(page, nullptr);
    const QString a = Qvf(QStringLiteral("a.qvf"), QStringLiteral("AA"));
    const QString b = Qvf(QStringLiteral("b.qvf"), QStringLiteral("BB"), 10);
    const QString gif = QStringLiteral(KORV_SOURCE_DIR "/tests/richtext/fixtures/frames.gif");
    Open({a, b, gif});
    ASSERT_EQ(Rows(), (QStringList{a, b, gif}));
    EXPECT_EQ(Rows(), Compiled());
    EXPECT_EQ(List()->currentRow(), 2);
    CLedVideoScreen* w = Window();
    ASSERT_NE(w, nullptr);
    w->SetClock([this] { return now; });
    for (int i = 0; i < video->m_fileList.GetCount(); ++i)
        ASSERT_GT(video->m_fileList.GetAt(i)->m_previewFrames.GetCount(), 0) << i;

    surface->SetPreviewing(true);
    ASSERT_TRUE(w->IsPlaying());
    Tick(30);
    List()->setCurrentRow(1);
    Control<QComboBox>("effect")->setCurrentIndex(4);
    EXPECT_EQ(page->SelectedEntry()->m_nEffect, Control<QComboBox>("effect")->itemData(4).toInt());
    Tick(30);
    Control<QPushButton>("moveUp")->click();
    EXPECT_TRUE(w->IsPlaying());
    EXPECT_EQ(Rows(), (QStringList{b, a, gif}));
    EXPECT_EQ(Rows(), Compiled());
    EXPECT_EQ(List()->currentRow(), 0);
    Tick(30);
    Control<QPushButton>("moveUp")->click(); // the first row stays
    Control<QPushButton>("moveDown")->click();
    Control<QPushButton>("moveDown")->click();
    EXPECT_EQ(Rows(), (QStringList{a, gif, b}));
    EXPECT_EQ(Rows(), Compiled());
    Control<QComboBox>("speed")->setCurrentIndex(3);
    EXPECT_EQ(page->SelectedEntry()->m_strPath, b);
    EXPECT_EQ(page->SelectedEntry()->m_nSpeed, 3);
    Tick(60);
    List()->setCurrentRow(1);
    Control<QPushButton>("delete")->click();
    EXPECT_TRUE(w->IsPlaying());
    EXPECT_EQ(Rows(), (QStringList{a, b}));
    EXPECT_EQ(Rows(), Compiled());
    EXPECT_EQ(List()->currentRow(), 1);
    Tick(60);
    Control<QPushButton>("delete")->click();
    EXPECT_EQ(List()->currentRow(), 0);
    Tick(30);
    Control<QPushButton>("delete")->click();
    EXPECT_TRUE(video->m_fileList.IsEmpty());
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(w->ShownEntry(), nullptr);
    Tick(30);
    Control<QPushButton>("delete")->click(); // nothing left: nothing happens
    surface->SetPreviewing(false);
    EXPECT_EQ(w->ShownEntry(), nullptr);
}

// A speed change rewrites an animated-text file byte-exact with only its speed changed; a file that
// already has the speed, or does not read, is left as it is; a stored speed beyond the page's list
// is shown and kept; a stay time over 255 is held at 255.
TEST_F(VideoPage, SpeedStayAndTheFile)
{
    ASSERT_NE(page, nullptr);
    const QString path = home.filePath("s.qvf");
    WriteAll(path, Hex(kQvf));
    const QString other = Qvf(QStringLiteral("o.qvf"), QStringLiteral("O"));
    Open({path, other});
    List()->setCurrentRow(0);
    CLedFileItem* entry = page->SelectedEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->m_strPath, path);

    Control<QComboBox>("speed")->setCurrentIndex(9);
    EXPECT_EQ(entry->m_nSpeed, 9);
    QByteArray expected = Hex(kQvf);
    expected[0] = 9;
    EXPECT_EQ(HexOf(ReadAll(path)), HexOf(expected));

    // The file has speed 9 already: choosing 9 again for the entry does not write it.
    entry->m_nSpeed = 0;
    List()->setCurrentRow(1);
    List()->setCurrentRow(0);
    const ino_t before = Inode(path);
    WriteAll(path, expected); // same inode, same bytes
    Control<QComboBox>("speed")->setCurrentIndex(9);
    EXPECT_EQ(Inode(path), before);
    // A damaged file is never rewritten.
    const QByteArray damaged = Hex(kQvf).left(10);
    WriteAll(path, damaged);
    Control<QComboBox>("speed")->setCurrentIndex(4);
    EXPECT_EQ(entry->m_nSpeed, 4);
    EXPECT_EQ(HexOf(ReadAll(path)), HexOf(damaged));

    // A stored speed 57 shows as "58" and stays through selecting away and back.
    entry->m_nSpeed = 57;
    List()->setCurrentRow(1);
    List()->setCurrentRow(0);
    EXPECT_EQ(Control<QComboBox>("speed")->currentText(), QStringLiteral("58"));
    List()->setCurrentRow(1);
    List()->setCurrentRow(0);
    EXPECT_EQ(entry->m_nSpeed, 57);
    EXPECT_EQ(Control<QComboBox>("speed")->count(), 52); // 51 and the stored one

    auto* stay = Control<QLineEdit>("stay");
    stay->setText(QStringLiteral("300"));
    EXPECT_EQ(entry->m_nStayTime, 255);
    EXPECT_EQ(stay->text(), QStringLiteral("255"));
    stay->setText(QStringLiteral("12"));
    EXPECT_EQ(entry->m_nStayTime, 12);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // Without a selection the controls show the area's own values and change no entry.
    video->m_nAnimStay = 3;
    List()->setCurrentRow(-1);
    EXPECT_EQ(stay->text(), QStringLiteral("3"));
    stay->setText(QStringLiteral("40"));
    EXPECT_EQ(entry->m_nStayTime, 12);
    EXPECT_EQ(video->m_fileList.GetAt(0)->m_nStayTime, 0);
}

TEST(VideoPageFigure, FramesAndCardMemory)
{
    struct Case
    {
        int frames, width, height, model, colorType;
        const char* figure;
    };
    const Case cases[] = {
        {10, 64, 32, 40, 1, "10 ( 5K )"},               // double colour: 10 x 256 x 2 / 1024
        {10, 64, 32, 40, 0, "10 ( 2K )"},               // single colour
        {10, 64, 32, 12, 0, "10 ( 5K )"},               // models 12 and 13 count two
        {10, 64, 32, 13, 2, "10 ( 5K )"},               //
        {1000, 4096, 4096, 40, 1, "1000 ( 4096000K )"}, // no overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLedObjPropertyVideo::FrameFigure(c.frames, c.width, c.height, c.model, c.colorType),
                  QString::fromLatin1(c.figure));
}
