// The property pane of the main window: the page strip beside the grid shows the selected
// object's page, and one change notification makes the page and the grid follow each other,
// imports and drags on the design surface; the pages are made again in a new language.
#include "common/TempHome.h"
#include "designer/LedAreaScreen.h"
#include "designer/LedScreen.h"
#include "forms/DataExchange.h"
#include "forms/LedObjectPage.h"
#include "forms/PropertyGridWidget.h"
#include "model/KorvelantisDoc.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "model/PropertyGrid.h"
#include "pages/LedObjPropertyDlg.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/CloseOption.h"
#include "shell/LanguageSwitch.h"
#include "shell/LedPropertyGrid.h"
#include "shell/LedScreenPane.h"
#include "shell/MainFrame.h"
#include "shell/ProfileFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct PropertyPane : ::testing::Test
{
    TempHome home;
    CKorvelantisDoc doc;
    std::unique_ptr<CMainFrame> frame;
    CLedScreenObj* screen = nullptr;
    CLedProgramObj* program = nullptr;
    CLedTextObj* text = nullptr;

    void SetUp() override
    {
        StringTable::ResetToBuiltin();
        CLanguageSwitch::SetCurrentLanguageForTest(0);
        const QString folder = CLanguageSwitch::LanguageFolder();
        QDir().mkpath(folder);
        for (const char* name : {"English.xml", "Japanese.xml"})
            QFile::copy(QStringLiteral(KORV_LANGUAGE_DIR "/") + name, folder + '/' + name);
        CIniFile ini(home.filePath("SysConfig.ini"));
        ini.SetString("Network", "BroadcastAddress", "127.255.255.255");
        ASSERT_TRUE(ini.Save());
        frame = std::make_unique<CMainFrame>(&doc, nullptr);
        doc.OnNewDocument();
        screen = doc.m_listScreens.GetHead();
        screen->SetCardModel(40);
        program = screen->m_programs.GetHead();
        text = new CLedTextObj(QStringLiteral("T"), screen->m_nCardSeries);
        text->m_nX = 4;
        text->m_nWidth = 64;
        text->m_nHeight = 16;
        program->m_areas.AddHead(text);
        text->SetProgram(program);
        frame->SetScreenList(&doc.m_listScreens);
        frame->resize(1400, 900);
        frame->show();
        frame->RefreshLanguage(); // the pages are made when the language is applied
    }
    void TearDown() override
    {
        frame.reset();
        StringTable::ResetToBuiltin();
        CLanguageSwitch::SetCurrentLanguageForTest(0);
    }
    CLedPropertyGrid* Pane() const { return frame->PropertyPane(); }
    CLedObjectPage* Page() const { return Pane()->Pages()->CurrentPage(); }
    template <typename T>
    T* Control(const char* name) const
    {
        return Page() ? Page()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // Area nodes are made when their program is expanded or the area is selected.
    void Select(CObjHolder* obj) { frame->ScreenPane()->SelectObject(obj); }
    CPropertyGridItem* GridItem(int id) const { return Pane()->Grid()->FindItem(id); }
    static void Settle() { QCoreApplication::processEvents(); }
};

} // namespace

TEST_F(PropertyPane, EverySelectionShowsItsPageBesideTheGrid)
{
    Select(screen);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page(), Pane()->Pages()->Page(LedPageKind::Screen));
    EXPECT_TRUE(Page()->isVisible());
    EXPECT_TRUE(Pane()->GridWidget()->isVisible());
    Select(program);
    EXPECT_EQ(Page(), Pane()->Pages()->Page(LedPageKind::Program));
    EXPECT_EQ(Control<QLineEdit>("name")->text(), program->m_strName);
    Select(text);
    EXPECT_EQ(Page(), Pane()->Pages()->Page(LedPageKind::Text));
    EXPECT_EQ(Control<QSpinBox>("x")->value(), 4);
    EXPECT_EQ(Pane()->Grid()->FindItem(TextId::kStartX)->GetIntValue(), 4);
    // A pane too narrow for both puts the page below the grid, so no page is cut.
    auto* splitter = Pane()->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    Pane()->resize(300, 900);
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    Pane()->resize(1300, 600);
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
}

TEST_F(PropertyPane, ThePageAndTheGridFollowEachOther)
{
    Select(text);
    // Typed on the page: the grid shows it after the event, the tree node is renamed at once.
    Control<QPlainTextEdit>("text")->setPlainText(QStringLiteral("hello"));
    Control<QLineEdit>("name")->setText(QStringLiteral("Greeting"));
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(text->m_hTreeItem)->text(0), "Greeting");
    Settle();
    EXPECT_EQ(GridItem(TextId::kTextContent)->GetValue(), "hello");
    EXPECT_EQ(GridItem(TextId::kName)->GetValue(), "Greeting");
    EXPECT_TRUE(doc.IsModified());

    // Edited in the grid: the page shows it.
    ASSERT_TRUE(Pane()->GridWidget()->CommitValue(GridItem(TextId::kStartX), QStringLiteral("40")));
    EXPECT_EQ(text->m_nX, 40);
    EXPECT_EQ(Control<QSpinBox>("x")->value(), 40);
    ASSERT_TRUE(Pane()->GridWidget()->CommitValue(GridItem(TextId::kTextContent), QStringLiteral("bye")));
    EXPECT_EQ(Control<QPlainTextEdit>("text")->toPlainText(), "bye");

    // Dragged on the surface: the page and the grid show the new rectangle.
    CLedAreaScreen* window = frame->Surface()->WindowOf(text);
    ASSERT_NE(window, nullptr);
    window->SetRectInParent({100, 20, 164, 36});
    window->SyncAreaRect(true);
    EXPECT_EQ(text->m_nX, 100);
    EXPECT_EQ(Control<QSpinBox>("x")->value(), 100);
    EXPECT_EQ(Control<QSpinBox>("y")->value(), 20);
    Settle();
    EXPECT_EQ(GridItem(TextId::kStartX)->GetIntValue(), 100);
    EXPECT_EQ(Pane()->GridWidget()->RowOf(GridItem(TextId::kStartY))->text(1), "20");

    // A width typed on the page moves the window on the surface.
    Control<QSpinBox>("width")->setValue(32);
    EXPECT_EQ(window->GetRectInParent().Width(), 32);
}

TEST_F(PropertyPane, AProgramBorderChangeRebuildsTheSurfaceOnce)
{
    text->m_nX = 0;
    Select(text);
    Select(program);
    ASSERT_EQ(frame->Surface()->Program(), program);
    const CLedAreaScreen* before = frame->Surface()->WindowOf(text);
    Control<QLineEdit>("name")->setText("P");
    EXPECT_EQ(frame->Surface()->WindowOf(text), before); // not rebuilt for a name
    Control<QCheckBox>("border")->click();
    EXPECT_EQ(program->m_border.m_bShow, 1);
    EXPECT_EQ(frame->Surface()->ProgramBorder(), program->m_border.GetThickness());
    EXPECT_GE(text->m_nX, program->m_border.GetThickness()); // the areas were fitted inside it
}

TEST_F(PropertyPane, ALanguageSwitchMakesThePagesAgainForTheSameObject)
{
    Select(text);
    Control<QPlainTextEdit>("text")->setPlainText("kept");
    ASSERT_TRUE(frame->SwitchLanguage(1033));
    ASSERT_EQ(Page(), Pane()->Pages()->Page(LedPageKind::Text));
    EXPECT_EQ(Control<QPlainTextEdit>("text")->toPlainText(), "kept");
    EXPECT_EQ(Control<QCheckBox>("bold")->text(), "Bold");
    // A program the pages show goes: they forget it; a language switch after that is safe.
    Select(screen);
    frame->Surface()->SetProgram(nullptr);
    Pane()->Pages()->ShowObject(program);
    delete frame->ScreenPane()->Tree()->currentItem()->takeChild(0); // its node first
    screen->m_programs.Delete(program);
    EXPECT_EQ(Pane()->Pages()->ShownObject(), nullptr);
    ASSERT_TRUE(frame->SwitchLanguage(1041));
    EXPECT_EQ(Page(), Pane()->Pages()->Page(LedPageKind::Screen));
}

// Beside the page strip the grid gives way to the page, down to its own column.
TEST(PaneLayout, TheGridBesideThePagesLeavesThePageItsWidth)
{
    const int column = CLedPropertyGrid::kGridColumn;
    const struct
    {
        int total, wanted, page, grid;
    } cases[] = {
        {700, 350, 300, 350},    // both fit as wanted
        {700, 500, 300, 400},    // the page would be cut: the grid gives way
        {700, 100, 300, column}, // never below its column
        {500, 250, 300, column}, // too narrow for both: the column wins (the strip then turns)
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLedPropertyGrid::GridLengthBeside(c.total, c.wanted, c.page), c.grid)
            << c.total << ' ' << c.wanted << ' ' << c.page;
}

// The splitters as the user left them (the left panes' width, the screen pane's height above the
// property pane, the grid's length beside the pages) come back at the next start from the profile.
TEST(PaneLayout, TheSplittersTheUserLeftComeBackAtTheNextStart)
{
    TempHome home;
    // Closing exits without the close question (a fresh profile asks it).
    ASSERT_TRUE(WriteCloseOption(ProfilePath(), {1, 1}));
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    struct Shown
    {
        int width, height, grid;
        Qt::Orientation orientation;
    } left{};
    auto parts = [](CMainFrame& frame) {
        frame.resize(1366, 768);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QCoreApplication::processEvents();
        return std::make_tuple(frame.findChild<QDockWidget*>(QStringLiteral("paneScreens")),
                               frame.findChild<QDockWidget*>(QStringLiteral("paneProperties")),
                               frame.PropertyPane()->findChild<QSplitter*>());
    };
    {
        CMainFrame frame(&doc, nullptr);
        auto [screens, properties, splitter] = parts(frame);
        ASSERT_TRUE(screens && properties && splitter);
        frame.resizeDocks({screens}, {700}, Qt::Horizontal);
        frame.resizeDocks({screens, properties}, {180, screens->height() + properties->height() - 180},
                          Qt::Vertical);
        QCoreApplication::processEvents();
        ASSERT_EQ(splitter->orientation(), Qt::Horizontal); // the page fits beside the grid
        // The user drags the handle between the grid and the pages 40 pixels to the left.
        QSplitterHandle* handle = splitter->handle(1);
        const QPoint at(handle->width() / 2, handle->height() / 2);
        auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
            QMouseEvent e(type, pos, handle->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(handle, &e);
        };
        const int before = splitter->sizes().value(0);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseMove, at - QPoint(40, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at - QPoint(40, 0), Qt::NoButton);
        ASSERT_EQ(splitter->sizes().value(0), before - 40);
        left = {screens->width(), screens->height(), splitter->sizes().value(0), splitter->orientation()};
        EXPECT_EQ(left.width, 700);
        EXPECT_EQ(left.height, 180);
        frame.ExitApplication(); // posts the close, which keeps the lengths
        for (int i = 0; i < 200 && frame.isVisible(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(frame.isVisible());
    }
    CMainFrame frame(&doc, nullptr);
    auto [screens, properties, splitter] = parts(frame);
    EXPECT_EQ(screens->width(), left.width);
    EXPECT_EQ(screens->height(), left.height);
    EXPECT_EQ(splitter->orientation(), left.orientation);
    EXPECT_EQ(splitter->sizes().value(0), left.grid);
}
