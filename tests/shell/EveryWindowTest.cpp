// Every window in every interface language: each dialog kind the dialog factory knows (with every
// registration the program makes), the dialogs they open further, and each property page in the
// main window's pane, on the offscreen platform with a 1366 x 768 screen. No text may be cut, none
// of ours may stay in Simplified Chinese in the other languages, and each dialog fits the screen.
#include "WindowCheck.h"
#include "carddata/LedAreaCardWriter.h"
#include "cardsettings/LedCustomScanModeDlg.h"
#include "cardsettings/ModifyIPDlg.h"
#include "common/TempHome.h"
#include "forms/LedDialogFactory.h"
#include "forms/LedObjectPage.h"
#include "model/AreaKindTable.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "pages/LedObjPropertyDlg.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/LanguageRecord.h"
#include "shell/LanguageSwitch.h"
#include "shell/LedPropertyGrid.h"
#include "shell/LedScreenCopyObjDlg.h"
#include "shell/LedScreenPane.h"
#include "shell/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>

using namespace WindowCheck;

namespace {

// The rows of BuiltinStrings.inc are expanded as initialisers of this type, so the order of the
// fields must match the order in those rows.
struct Entry
{
    int id;
    const char16_t* text;
};
const Entry kBuiltin[] = {
#include "platform/BuiltinStrings.inc"
};

const QString kLanguageDir = QStringLiteral(KORV_LANGUAGE_DIR);

// ---- The rules

TEST(WindowCheckRules, ShownTextAdvanceRoomAndScreen)
{
    // With mnemonics on, "&&" shows one ampersand and a single "&" disappears. So "a&&b&c" gives
    // "a", "&", "b", "c", shown as "a&bc". With mnemonics off, the text is shown as it stands.
    const struct
    {
        const char* text;
        bool mnemonic;
        const char* shown;
    } texts[] = {{"&Open", true, "Open"},  {"Save && quit", true, "Save & quit"},
                 {"a&&b&c", true, "a&bc"}, {"&Open", false, "&Open"},
                 {"end&", true, "end"},    {"", true, ""}};
    for (const auto& t : texts)
        EXPECT_EQ(ShownText(QString::fromUtf8(t.text), t.mnemonic), QString::fromUtf8(t.shown)) << t.text;

    const QFontMetrics fm(QApplication::font());
    // A text of several lines is as wide as its widest line, not the sum of them.
    EXPECT_EQ(TextAdvance(fm, "short\na longer line"), fm.horizontalAdvance("a longer line"));
    // The limit itself still fits: 80 in 80 passes and 81 does not.
    EXPECT_TRUE(Fits(80, 80));
    EXPECT_FALSE(Fits(81, 80));
    EXPECT_EQ(TitleRoom(400), 400 - kTitleBarChrome);
    // The window size given excludes the title bar, so the tallest window is the screen height
    // less kTitleBarHeight. These numbers depend on the 1366 x 768 screen that main() configures.
    EXPECT_TRUE(FitsScreen({1366, 768 - kTitleBarHeight}));
    EXPECT_FALSE(FitsScreen({1367, 600}));
    EXPECT_FALSE(FitsScreen({900, 768 - kTitleBarHeight + 1}));
}

TEST(WindowCheckRules, SimplifiedOnlyCharactersAreThoseTheLanguageDoesNotWrite)
{
    // Five different Han characters; the Latin entry adds none.
    const QSet<QChar> simplified = HanCharacters({{1, QString::fromUtf16(u"设置显示屏")}, {2, "Latin"}});
    EXPECT_EQ(simplified.size(), 5);
    const QSet<QChar> traditional = HanCharacters({{1, QString::fromUtf16(u"設置顯示屏")}});
    const QSet<QChar> english = HanCharacters({{1, QString::fromUtf16(u"Screen 年")}});
    // A character is reported when it is in the built-in Simplified set and not in the language's
    // own set. In the first row 置 is in both sets and passes, so only 设 is left.
    const struct
    {
        const char16_t* text;
        const QSet<QChar>* language;
        const char16_t* found;
    } cases[] = {
        {u"设置", &traditional, u"设"},        // 设 is written 設
        {u"顯示屏", &traditional, u""},        // all three are Traditional
        {u"显示屏 显示", &traditional, u"显"}, // each character once
        {u"Screen", &english, u""},            // no Han at all
        {u"年 设置", &english, u"设置"},       // the card's 年 is in the English file
        {u"龍", &english, u""},                // not a built-in character: not ours
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimplifiedOnly(QString::fromUtf16(c.text), simplified, *c.language),
                  QString::fromUtf16(c.found))
            << QString::fromUtf16(c.text).toStdString();
}

// ---- The windows

struct Language
{
    // Becomes the first half of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int langId;
};
const Language kLanguages[] = {
    {"Chinese", 2052}, {"Traditional", 1028}, {"English", 1033}, {"Japanese", 1041}};

class EveryWindow;
// One row of the window table. `check` opens or selects its window on a prepared fixture and
// leaves what it finds in the fixture's `findings`; the test body does the judging.
struct Window
{
    const char* name;
    std::function<void(EveryWindow&)> check;
};

// The parameter is a pair of indices, into kLanguages and into Windows(). SetUp builds a main
// window and a document in that language, the window's `check` collects findings through
// CheckModal, Check or CheckPage, and the test passes only when none were added.
class EveryWindow : public ::testing::TestWithParam<std::tuple<int, int>>
{
public:
    TempHome home;
    CKorvelantisDoc doc;
    // Holds a pointer to `doc`, so it has to go first; TearDown resets it explicitly.
    std::unique_ptr<CMainFrame> frame;
    // This pointer, `program` and the entries of `areas` refer to objects placed in the document
    // by SetUp. They are null or empty until then.
    CLedScreenObj* screen = nullptr;
    CLedProgramObj* program = nullptr;
    QList<CLedAreaObj*> areas; // one of each kind, in type-code order
    Alphabets alphabets;
    // Collected instead of asserted one by one, so a single run lists everything wrong with a
    // window in all its tabs.
    QStringList findings;
    QStringList messages;

    void SetUp() override;
    void TearDown() override
    {
        // The string table and the current language belong to the whole process, not to the
        // fixture. They are put back after the window is gone, so the next parameter starts from
        // the built-in texts.
        frame.reset();
        StringTable::ResetToBuiltin();
        CLanguageSwitch::SetCurrentLanguageForTest(0);
    }

    // The part of a request that is common to all kinds. The casts are needed because `doc` is
    // const inside a const method while the request takes pointers to non-const objects.
    LedDialogRequest Request() const
    {
        LedDialogRequest r;
        r.parent = frame.get();
        r.doc = const_cast<CKorvelantisDoc*>(&doc);
        r.screens = const_cast<CLedScreenObjList*>(&doc.m_listScreens);
        r.screen = screen;
        return r;
    }
    // The type code is used as the list index. This holds only while the codes in AreaKindTable()
    // run from 0 without gaps, in table order. A code beyond the list gives nullptr.
    CLedAreaObj* Area(int typeCode) const { return areas.value(typeCode); }

    // Runs `open`, which shows a modal window; checks the window (each tab of its tab widgets
    // in turn), runs `more` on it, then closes it and whatever it left open.
    void CheckModal(const std::function<void()>& open, const std::function<void(QWidget*)>& more = {})
    {
        // The modal window that was already open, or null at the outermost level. A nested call
        // must neither check nor close it.
        QWidget* const below = QApplication::activeModalWidget();
        bool seen = false;
        // `open` blocks in the modal window's own event loop, so the check has to run from a timer
        // that fires inside that loop.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            // The new window is not up yet; the next tick looks again.
            if (!w || w == below)
                return;
            // Stopped before the check, since Check and `more` process events and a further tick
            // would enter this handler again.
            poll.stop();
            seen = true;
            Check(w);
            if (more)
                more(w);
            // Closes from the top down until only `below` is left. Anything `more` left open has
            // to go too, or `open` would never return.
            while ((w = QApplication::activeModalWidget()) && w != below) {
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
                QApplication::processEvents();
            }
        });
        // Started first, because `open` does not return until the window has been closed.
        poll.start();
        open();
        poll.stop();
        EXPECT_TRUE(seen) << "no window opened";
    }

    // Checks a window as it shows now, and once with each tab of its tab widgets current.
    void Check(QWidget* window)
    {
        Settle(window);
        Add(CheckWindow(window, alphabets));
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            // Skips tab widgets that do not show now, such as those on a hidden page.
            if (!tabs->isVisible())
                continue;
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                // The current tab was covered by the check above. With three tabs and tab 1
                // current, the loop visits 0 and 2.
                if (!tabs->isTabVisible(i) || i == current)
                    continue;
                tabs->setCurrentIndex(i);
                Settle(window);
                Add(CheckWindow(window, alphabets));
            }
            // Puts back the tab the window opened with, so the next tab widget and the caller's
            // `more` start from the same state.
            tabs->setCurrentIndex(current);
        }
    }

    // The page the pane shows for `object`, inside the pane's strip.
    void CheckPage(CObjHolder* object)
    {
        // Goes through the pane as a user's selection does, so the page is measured in the width
        // it really gets.
        frame->ScreenPane()->SelectObject(object);
        Settle(frame.get());
        CLedObjPropertyDlg* pages = frame->PropertyPane()->Pages();
        CLedObjectPage* page = pages->CurrentPage();
        ASSERT_NE(page, nullptr);
        auto* strip = frame->PropertyPane()->findChild<QScrollArea*>(QStringLiteral("pageStrip"));
        ASSERT_NE(strip, nullptr);
        // Qualified because this method hides the namespace's function of the same name.
        Add(WindowCheck::CheckPage(page, strip->viewport(), alphabets));
        // A scroll range above 0 means the page is wider than the strip. For example, a page laid
        // out 300 px wide in a viewport of 280 px gives a maximum of 20.
        if (strip->horizontalScrollBar()->maximum() > 0)
            findings << QStringLiteral("the page is %1 px wide in a pane of %2 px")
                            .arg(page->minimumSizeHint().width())
                            .arg(strip->viewport()->width());
    }

    void Add(const QStringList& more)
    {
        for (const QString& f : more) {
            // The same window is checked once for each tab, so a fault outside the tabs would
            // otherwise be listed each time. The order of first appearance is kept.
            if (!findings.contains(f))
                findings << f;
        }
    }

    static void Settle(QWidget* window)
    {
        // Handling events can post new layout requests, so one round may leave sizes out of date.
        // activate() carries out the pending layout at once instead of waiting for its event.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            if (window->layout())
                window->layout()->activate();
        }
    }
};

// The order matters: settings and language files are put on disk before the main window exists,
// the language is switched before the document is made, and the window is shown last. A failed
// ASSERT here skips the test body, but TearDown still runs.
void EveryWindow::SetUp()
{
    const Language& language = kLanguages[std::get<0>(GetParam())];
    // Loopback only, should anything ever reach the network.
    CIniFile ini(home.filePath("SysConfig.ini"));
    ini.SetString("Network", "BroadcastAddress", "127.255.255.255");
    ASSERT_TRUE(ini.Save());
    const QString folder = CLanguageSwitch::LanguageFolder();
    QDir().mkpath(folder);
    // The language files and the tips of the day, where the program puts the shipped ones.
    for (const QString& name : QDir(kLanguageDir).entryList({"*.xml"}, QDir::Files))
        QFile::copy(kLanguageDir + '/' + name, folder + '/' + name);
    for (const QFileInfo& tips : QDir(QStringLiteral(KORV_TIPS_DIR)).entryInfoList({"*.txt"}, QDir::Files)) {
        // The plain "tips" file is left out. Another one is renamed on the way: "abc.txt" becomes
        // "abc.tips.txt".
        if (tips.baseName() != QLatin1String("tips"))
            QFile::copy(tips.filePath(), folder + '/' + tips.baseName() + QStringLiteral(".tips.txt"));
    }
    // Starts from the built-in texts whatever ran earlier in this process.
    StringTable::ResetToBuiltin();
    CLanguageSwitch::SetCurrentLanguageForTest(0);

    // The characters of the built-in Simplified texts and of the language's file.
    QHash<int, QString> builtin;
    for (const Entry& e : kBuiltin)
        builtin.insert(e.id, QString::fromUtf16(e.text));
    alphabets.simplified = HanCharacters(builtin);
    const LanguageRecord* record = FindLanguage(language.langId);
    ASSERT_NE(record, nullptr);
    // Only a language with a file of its own can be searched for left-over Simplified characters.
    // A built-in one has no file to compare with, so the check is not turned on.
    if (!record->builtin) {
        QHash<int, QString> texts;
        ASSERT_TRUE(StringTable::ReadLanguageFile(
            kLanguageDir + '/' + QLatin1String(record->fileBase) + QStringLiteral(".xml"), &texts));
        alphabets.language = HanCharacters(texts);
        alphabets.checkSimplified = true;
    }

    frame = std::make_unique<CMainFrame>(&doc, nullptr);
    frame->CreateLanguageMenu();
    // A failed switch ends the set-up here, since checking the windows in another language would
    // prove nothing about this one.
    ASSERT_TRUE(frame->SwitchLanguage(language.langId));
    frame->DialogFactory().SetMessageSink([this](QWidget*, const QString& t) { messages << t; });
    frame->DialogFactory().SetCardTypeSearch(nullptr);
    // The document is made in the language, as a user of it makes one: a screen with a program
    // holding an area of each kind.
    doc.OnNewDocument();
    screen = doc.m_listScreens.GetHead();
    // Screens of the other communication modes: their pages and columns differ.
    for (int mode : {COMM_MODE_GPRS_MAPPING, COMM_MODE_NETWORK, COMM_MODE_UDP, COMM_MODE_GPRS_TERMINAL,
                     COMM_MODE_NET_SERVER}) {
        CLedScreenObj* other = doc.AddDefaultScreen();
        // The same card model as the first screen, so the communication mode is the setting made
        // to differ here.
        other->SetCardModel(40);
        other->m_nCommMode = mode;
    }
    // Set before the areas are made, because MakeArea below is passed the screen's card series.
    screen->SetCardModel(40);
    program = screen->m_programs.GetHead();
    for (const AreaKind& k : AreaKindTable()) {
        CLedAreaObj* area = MakeArea(k.typeCode, AreaKindWord(k.typeCode), screen->m_nCardSeries);
        area->m_nWidth = 64;
        area->m_nHeight = 16;
        // The link is needed both ways: the program lists the area, and the area is told its
        // program.
        program->m_areas.AddTail(area);
        area->SetProgram(program);
        // Appended in table order, which is what lets Area() look up by type code.
        areas << area;
    }
    frame->SetScreenList(&doc.m_listScreens);
    // Maximised: the screen less the title bar.
    frame->setGeometry(
        QGuiApplication::primaryScreen()->availableGeometry().adjusted(0, kTitleBarHeight, 0, 0));
    // Needed before any check of the main window, since Check and the pane work on widgets as they
    // are shown.
    frame->show();
    Settle(frame.get());
}

// Adds what a particular kind needs to the common request, then opens it under CheckModal. The
// request points at the locals `path` and `vAlign`; that works because CheckModal returns only
// after the dialog has closed.
void OpenKind(EveryWindow& t, LedDialogKind kind, const std::function<void(QWidget*)>& more = {})
{
    LedDialogRequest r = t.Request();
    QString path;
    int vAlign = 0;
    std::shared_ptr<CLedScreenObj> found;
    switch (kind) {
    case LedDialogKind::FoundCardLink:
        // A separate screen with the settings of the first one, so the dialog gets a found card
        // that is not in the document's list.
        found = std::make_shared<CLedScreenObj>();
        found->CopySettingsFrom(*t.screen);
        r.templateScreens << found;
        break;
    case LedDialogKind::TableEditor:
    case LedDialogKind::RichTextEditor:
        // The editors get a picture area, an empty path and the same 64 x 16 size that SetUp gives
        // the areas.
        r.area = t.Area(AREA_PICTURE);
        r.filePath = &path;
        r.textVAlign = &vAlign;
        r.formatSize = QSize(64, 16);
        break;
    case LedDialogKind::AnimationEditor:
        path = t.home.filePath(QStringLiteral("new.avi")); // a new file, written only once changed
        r.filePath = &path;
        r.newFile = true;
        r.formatSize = QSize(64, 16);
        break;
    // The other kinds need no more than the common request.
    default: break;
    }
    t.CheckModal([&] { t.frame->DialogFactory().Open(kind, r); }, more);
}

// Triggers the action `name` of `window` (an editor's toolbar command).
void TriggerAction(QWidget* window, const QString& name)
{
    QAction* a = window->findChild<QAction*>(name);
    // A failed ASSERT leaves only this helper. No window then opens, so the CheckModal around it
    // reports a failure as well.
    ASSERT_NE(a, nullptr) << name.toStdString();
    a->trigger();
}

Window Kind(const char* name, LedDialogKind kind)
{
    // The kind is captured by value, because the function is stored in the table and called long
    // after this one has returned.
    return {name, [kind](EveryWindow& t) { OpenKind(t, kind); }};
}

Window PageOf(const char* name, std::function<CObjHolder*(EveryWindow&)> object)
{
    // Takes a function and not a pointer: the table is built once, while the screen, program and
    // areas are made anew for each test. The object is looked up when the check runs.
    return {name, [object](EveryWindow& t) { t.CheckPage(object(t)); }};
}

// Built on first use and then kept, so the indices chosen when the tests are registered still name
// the same rows when they run. A row added here is tested in every language without further
// changes.
const std::vector<Window>& Windows()
{
    static const std::vector<Window> windows = {
        // Every dialog kind of the factory.
        {"ScreenPara",
         [](EveryWindow& t) {
             // Each screen in turn: the pages shown follow its communication mode.
             OpenKind(t, LedDialogKind::ScreenPara, [&t](QWidget* w) {
                 auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("screenTree"));
                 ASSERT_NE(tree, nullptr);
                 // Walks nested items as well as top-level ones, so the screens SetUp added for
                 // the other communication modes are reached too.
                 for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                     tree->setCurrentItem(*it);
                     t.Check(w);
                 }
             });
         }},
        Kind("Mac", LedDialogKind::Mac),
        Kind("CommPara", LedDialogKind::CommPara),
        Kind("Brightness", LedDialogKind::Brightness),
        Kind("PowerTimetable", LedDialogKind::PowerTimetable),
        Kind("Deadline", LedDialogKind::Deadline),
        Kind("Firmware", LedDialogKind::Firmware),
        Kind("UsbCardType", LedDialogKind::UsbCardType),
        Kind("UsbSaveData", LedDialogKind::UsbSaveData),
        {"CardSearch",
         [](EveryWindow& t) {
             // Both modes: their columns differ.
             OpenKind(t, LedDialogKind::CardSearch, [&t](QWidget* w) {
                 auto* mode = w->findChild<QComboBox*>(QStringLiteral("mode"));
                 ASSERT_NE(mode, nullptr);
                 // Switches to the mode that is not shown: index 0 becomes 1 and 1 becomes 0. The
                 // first mode was checked before this ran.
                 mode->setCurrentIndex(1 - mode->currentIndex());
                 t.Check(w);
             });
         }},
        Kind("OnlineTerminals", LedDialogKind::OnlineTerminals),
        Kind("Voice", LedDialogKind::Voice),
        Kind("ModifyLocalIp", LedDialogKind::ModifyLocalIp),
        Kind("TipOfDay", LedDialogKind::TipOfDay),
        Kind("TipSetting", LedDialogKind::TipSetting),
        Kind("CloseOption", LedDialogKind::CloseOption),
        Kind("About", LedDialogKind::About),
        Kind("Options", LedDialogKind::Options),
        Kind("FoundCardLink", LedDialogKind::FoundCardLink),
        Kind("NetSettings", LedDialogKind::NetSettings),
        Kind("GprsServer", LedDialogKind::GprsServer),
        Kind("ScreenTest", LedDialogKind::ScreenTest),
        Kind("TableEditor", LedDialogKind::TableEditor),
        Kind("RichTextEditor", LedDialogKind::RichTextEditor),
        Kind("AnimationEditor", LedDialogKind::AnimationEditor),
        // The windows those open further, and the main window's own.
        {"TableProperties",
         [](EveryWindow& t) {
             OpenKind(t, LedDialogKind::TableEditor, [&t](QWidget* editor) {
                 // A nested check: the editor is the window `below`, so only the properties window
                 // is checked and closed here. The outer call closes the editor afterwards.
                 t.CheckModal([editor] {
                     TriggerAction(editor, QStringLiteral("cmd%1").arg(TextId::kCmdTableProperties));
                 });
             });
         }},
        {"AccessPrompt",
         [](EveryWindow& t) {
             t.CheckModal([&t] { t.frame->Action(QStringLiteral("setScreenPara"))->trigger(); });
         }},
        {"CustomScanMode",
         [](EveryWindow& t) {
             t.CheckModal([&t] {
                 auto* dlg = new LedCustomScanModeDlg(t.frame.get()); // deletes itself on closing
                 // The screen is handed over before exec(), which does not return until the dialog
                 // is closed.
                 dlg->m_pScreen = t.screen;
                 dlg->exec();
             });
         }},
        {"ModifyIp",
         [](EveryWindow& t) {
             t.CheckModal([&t] {
                 ModifyIPDlg dlg(t.frame.get());
                 dlg.m_pScreen = t.screen;
                 // A loopback address, in keeping with the broadcast address that SetUp writes.
                 dlg.m_strCurrentIp = QStringLiteral("127.0.0.1");
                 dlg.exec();
             });
         }},
        {"CopyObjects",
         [](EveryWindow& t) {
             t.CheckModal([&t] {
                 CLedScreenCopyObjDlg dlg(&t.doc.m_listScreens, t.screen, t.frame.get());
                 dlg.exec();
             });
         }},
        {"ToolbarCustomize",
         [](EveryWindow& t) {
             t.CheckModal([&t] { t.frame->Action(QStringLiteral("customizeToolbars"))->trigger(); });
         }},
        {"MainWindow", [](EveryWindow& t) { t.Add(CheckWindow(t.frame.get(), t.alphabets)); }},
        // Every property page, in the pane at the main window's default layout.
        PageOf("ScreenPage", [](EveryWindow& t) -> CObjHolder* { return t.screen; }),
        PageOf("ProgramPage", [](EveryWindow& t) -> CObjHolder* { return t.program; }),
        PageOf("TextPage", [](EveryWindow& t) -> CObjHolder* { return t.Area(AREA_TEXT); }),
        PageOf("PicturePage", [](EveryWindow& t) -> CObjHolder* { return t.Area(AREA_PICTURE); }),
        PageOf("VideoPage", [](EveryWindow& t) -> CObjHolder* { return t.Area(AREA_VIDEO); }),
        PageOf("ClockPage", [](EveryWindow& t) -> CObjHolder* { return t.Area(AREA_CLOCK); }),
        PageOf("DatePage", [](EveryWindow& t) -> CObjHolder* { return t.Area(AREA_DATE); }),
        PageOf("CountDownPage", [](EveryWindow& t) -> CObjHolder* { return t.Area(AREA_TIME); }),
        PageOf("TemperaturePage", [](EveryWindow& t) -> CObjHolder* { return t.Area(AREA_TEMPERATURE); }),
        PageOf("HumidityPage", [](EveryWindow& t) -> CObjHolder* { return t.Area(AREA_HUMIDITY); }),
        PageOf("NoisePage", [](EveryWindow& t) -> CObjHolder* { return t.Area(AREA_NOISE); }),
        PageOf("DynamicPage", [](EveryWindow& t) -> CObjHolder* { return t.Area(AREA_DYNAMIC); }),
    };
    return windows;
}

} // namespace

TEST_P(EveryWindow, FitsItsTextsInTheLanguageAndTheScreen)
{
    // at() throws on an index outside the table, so a mismatch with the registered range cannot
    // pass unnoticed.
    const Window& window = Windows().at(size_t(std::get<1>(GetParam())));
    window.check(*this);
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " findings:\n" << findings.join('\n').toStdString();
}

// Both ranges leave out their upper end, so they give exactly the valid indices. The generated
// names read like "English_ScreenPage"; the names within each table must differ, since a test name
// may occur only once.
INSTANTIATE_TEST_SUITE_P(All, EveryWindow,
                         ::testing::Combine(::testing::Range(0, int(std::size(kLanguages))),
                                            ::testing::Range(0, int(Windows().size()))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(kLanguages[std::get<0>(info.param)].name) + "_" +
                                    Windows().at(size_t(std::get<1>(info.param))).name;
                         });

int main(int argc, char** argv)
{
    // The offscreen platform cannot pass size hints to a window manager: nothing to report.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    // A message handler is a plain function pointer, so the lambda can capture nothing. It reaches
    // `previous` only because that is static. Other messages are passed on unchanged.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, text);
    });
    // A 1366 x 768 screen: the smallest the windows must fit.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KORV_SCREEN_CONFIG);
    // Created after the platform variable is set, because the constructor loads the platform
    // plugin. It has to exist before the tests, which make widgets and read fonts and the screen.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
