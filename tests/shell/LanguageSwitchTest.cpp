// The language switch on the main window, and the small dialogs, on the offscreen platform.
#include "shell/LanguageSwitch.h"
#include "common/TempHome.h"
#include "model/KorvelantisDoc.h"
#include "model/LedScreenObj.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/CloseOption.h"
#include "shell/LanguageRecord.h"
#include "shell/LedCloseOptionDlg.h"
#include "shell/LedOptConfigDlg.h"
#include "shell/LedScreenMultiSendPane.h"
#include "shell/LedScreenPane.h"
#include "shell/LedScreenRecord.h"
#include "shell/LedSetTips.h"
#include "shell/MainFrame.h"
#include "shell/ProfileFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

const QString kLanguageDir = QStringLiteral(KORV_LANGUAGE_DIR);

void copyLanguageFiles(const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(kLanguageDir).entryList({"*.xml"}, QDir::Files))
        QFile::copy(kLanguageDir + '/' + name, to + '/' + name);
}

QString describe(const CLanguageSwitch::WindowText& t)
{
    return QStringLiteral("%1 %2 #%3 \"%4\"").arg(t.kind, t.name).arg(t.textId).arg(t.text);
}

// A pane of another helper's kind: texts it resets itself, and a combo box by its ids.
class RetitledPane : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    int calls = 0;
    Q_INVOKABLE void RetranslateUi() { ++calls; }
};

struct MainFrameFixture : ::testing::Test
{
    TempHome home;
    CKorvelantisDoc doc;
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override
    {
        StringTable::ResetToBuiltin();
        CLanguageSwitch::SetCurrentLanguageForTest(0);
        copyLanguageFiles(CLanguageSwitch::LanguageFolder());
        frame = std::make_unique<CMainFrame>(&doc, nullptr);
        frame->CreateLanguageMenu();
        doc.OnNewDocument();
    }
    void TearDown() override
    {
        frame.reset();
        StringTable::ResetToBuiltin();
        CLanguageSwitch::SetCurrentLanguageForTest(0);
    }
    QList<CLanguageSwitch::WindowText> texts() { return CLanguageSwitch::WindowTexts(frame.get()); }
    QStringList checkedLanguages()
    {
        QStringList out;
        for (const char* n : {"langChinese", "langTraditional", "langEnglish", "langJapanese"}) {
            if (frame->findChild<QAction*>(n)->isChecked())
                out.append(n);
        }
        return out;
    }
};

} // namespace

// Every action, menu, toolbar, pane and status pane shows the texts of the language chosen
// from the language menu; nothing of the built-in Chinese is left in English.
TEST_F(MainFrameFixture, EachLanguageRetitlesEveryMenuToolbarPaneAndStatusPane)
{
    // Made by others: a combo box with its item ids and a pane with its own RetranslateUi.
    auto* combo = new QComboBox(frame.get());
    combo->addItems({LoadStr(TextId::kSingleSendMode), LoadStr(TextId::kClusterSendMode)});
    combo->setProperty("textIds", QVariantList{4406, 4407});
    combo->setCurrentIndex(1);
    auto* pane = new RetitledPane(frame.get());

    const struct
    {
        const char* action;
        const char* file;
        int langId;
    } languages[] = {{"langEnglish", "English", 1033},
                     {"langTraditional", "Traditional", 1028},
                     {"langJapanese", "Japanese", 1041},
                     {"langChinese", nullptr, 2052}};
    int retitles = 0;
    for (const auto& l : languages) {
        frame->findChild<QAction*>(l.action)->trigger();
        ++retitles;
        EXPECT_EQ(CLanguageSwitch::CurrentLanguage(), l.langId);
        EXPECT_EQ(checkedLanguages(), QStringList{l.action});
        EXPECT_EQ(frame->locale(), CLanguageSwitch::CurrentLocale());
        EXPECT_EQ(pane->calls, retitles);
        QHash<int, QString> file;
        if (l.file) {
            ASSERT_TRUE(StringTable::ReadLanguageFile(kLanguageDir + '/' + l.file + ".xml", &file));
        }
        auto expected = [&](int id) {
            const QString t = l.file ? file.value(id) : LoadStr(id);
            return t.section(QLatin1Char('\n'), 0, 0);
        };
        int withId = 0;
        for (const auto& t : texts()) {
            if (t.kind == QLatin1String("action") || t.kind == QLatin1String("menu") ||
                t.kind == QLatin1String("toolbar") || t.kind == QLatin1String("dock")) {
                // Every item of the window's bars carries its text id, but for the items that
                // show a toolbar or pane, which carry its title.
                if (t.textId < 0) {
                    QStringList titles;
                    for (QDockWidget* d : frame->findChildren<QDockWidget*>())
                        titles.append(d->windowTitle());
                    for (QToolBar* b : frame->findChildren<QToolBar*>())
                        titles.append(b->windowTitle());
                    EXPECT_TRUE(t.kind == QLatin1String("action") && titles.contains(t.text))
                        << describe(t).toStdString();
                    continue;
                }
                ++withId;
                EXPECT_EQ(t.text, expected(t.textId)) << l.action << ' ' << describe(t).toStdString();
            }
            // The screen pane names the selected screen: the user's name for it.
            if (l.langId == 1033 && t.name != QLatin1String("pane4308")) {
                EXPECT_FALSE(CLanguageSwitch::HasCjk(t.text)) << describe(t).toStdString();
            }
        }
        EXPECT_GT(withId, 30);
        EXPECT_EQ(combo->itemText(0), expected(4406));
        EXPECT_EQ(combo->itemText(1), expected(4407));
        EXPECT_EQ(combo->currentIndex(), 1);
        // Status panes: captions, and the selected screen (else "none") and its status.
        EXPECT_EQ(frame->findChild<QLabel*>("pane4307")->text(), expected(4307));
        const CLedScreenObj* current = frame->GetCurrentScreen();
        EXPECT_EQ(frame->findChild<QLabel*>("pane4308")->text(),
                  current ? current->m_strName : expected(4308));
        EXPECT_EQ(frame->StatusPaneText(), expected(4310));
        EXPECT_EQ(frame->findChild<QLabel*>("pane4310")->toolTip(), expected(4321));
        EXPECT_EQ(frame->findChild<QLabel*>("pane4312")->text(), expected(4312));
        EXPECT_EQ(frame->findChild<QLabel*>("pane4312")->toolTip(), expected(4322));
    }
}

// After a switch the status bar shows the selected screen, and the statuses the screens kept
// (in the status pane and the cluster rows) are put into the new language where they are texts
// of the old one; a status with a value worked in keeps the value.
TEST_F(MainFrameFixture, StatusPanesAndClusterRowsFollowTheSwitchWithTheSelectedScreen)
{
    CLedScreenObj* screen = doc.m_listScreens.GetHead();
    ASSERT_NE(screen, nullptr);
    screen->m_strName = QStringLiteral("Gate");
    CLedScreenObj* other = new CLedScreenObj(QStringLiteral("Hall"), 64, 32);
    doc.m_listScreens.AddTail(other);
    frame->SetScreenList(&doc.m_listScreens);
    frame->ScreenPane()->SelectObject(screen);
    // Statuses as the commands leave them in Simplified Chinese.
    const QString sent = LoadStr(TextId::kSendDataDone) + QStringLiteral(" 12 KByte");
    screen->SetStatus(sent);
    frame->MultiSendPane()->UpdateScreenRow(screen, sent);
    const QString own = QStringLiteral("Made by hand");
    other->SetStatus(own);
    frame->MultiSendPane()->UpdateScreenRow(other, own);
    auto row = [&](CLedScreenObj* s) { return frame->MultiSendPane()->RowOf(s->GetScreenId()); };
    // The idle text of the language before, as a screen made then keeps it.
    const QString idleBefore = LoadStr(TextId::kIdle);

    for (int langId : {1033, 1041, 2052}) {
        SCOPED_TRACE(langId);
        ASSERT_TRUE(frame->SwitchLanguage(langId));
        const QString sentNow = LoadStr(TextId::kSendDataDone) + QStringLiteral(" 12 KByte");
        EXPECT_EQ(frame->findChild<QLabel*>("pane4308")->text(), QStringLiteral("Gate"));
        EXPECT_EQ(frame->StatusPaneText(), sentNow);
        EXPECT_EQ(screen->GetStatus(), sentNow);
        EXPECT_EQ(row(screen)->text(CLedScreenRecord::COL_STATUS), sentNow);
        EXPECT_EQ(row(screen)->text(CLedScreenRecord::COL_MODE), CLedScreenRecord::ModeText(*screen));
        EXPECT_EQ(
            row(screen)->toolTip(CLedScreenRecord::COL_TICK),
            LoadStr(row(screen)->IsTicked() ? TextId::kCheckStateChecked : TextId::kCheckStateUnchecked));
        EXPECT_EQ(other->GetStatus(), own);
        EXPECT_EQ(row(other)->text(CLedScreenRecord::COL_STATUS), own);
    }
    // A screen that was idle in Chinese is idle in English after the switch and the dialogs.
    screen->SetStatus(idleBefore);
    ASSERT_TRUE(frame->SwitchLanguage(1033));
    EXPECT_EQ(screen->GetStatus(), QStringLiteral("Idle"));
    frame->SetScreenList(&doc.m_listScreens); // as after the screen-parameter dialog
    frame->ScreenPane()->SelectObject(screen);
    EXPECT_EQ(frame->StatusPaneText(), QStringLiteral("Idle"));
}

// Qt's own buttons and dialogs speak the language (Qt's translations, when the system has
// them); the send-mode combo box grows with its English texts instead of cutting them.
TEST_F(MainFrameFixture, QtsOwnTextsAndTheSendModeComboFollowTheLanguage)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QComboBox* combo = frame->SendModeCombo();
    ASSERT_TRUE(frame->SwitchLanguage(1033));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = qMax(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    // Once the toolbar has laid itself out again.
    for (int i = 0; i < 50 && combo->width() < widest; ++i)
        QTest::qWait(20);
    EXPECT_GE(combo->width(), widest) << combo->currentText().toStdString();

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + QStringLiteral("/qt_zh_CN.qm")))
        GTEST_SKIP() << "Qt's translations are not installed";
    ASSERT_TRUE(frame->SwitchLanguage(2052));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf16(u"取消"));
    ASSERT_TRUE(frame->SwitchLanguage(1041));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    ASSERT_TRUE(frame->SwitchLanguage(1033));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST_F(MainFrameFixture, MissingOrMalformedFilesLeaveEverythingAsItWas)
{
    ASSERT_TRUE(frame->SwitchLanguage(1041));
    const auto before = texts();
    const QString dir = CLanguageSwitch::LanguageFolder();
    QFile::remove(dir + "/English.xml");
    QFile bad(dir + "/Traditional.xml");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("<strings><s id=\"4310\">half");
    bad.close();

    frame->findChild<QAction*>("langEnglish")->trigger();
    frame->findChild<QAction*>("langTraditional")->trigger();
    EXPECT_FALSE(frame->SwitchLanguage(1033));
    EXPECT_FALSE(frame->SwitchLanguage(1028));
    EXPECT_FALSE(frame->SwitchLanguage(1234)); // no such language
    EXPECT_EQ(CLanguageSwitch::CurrentLanguage(), 1041);
    EXPECT_EQ(checkedLanguages(), QStringList{"langJapanese"});
    const auto after = texts();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(describe(after[i]), describe(before[i]));
    EXPECT_EQ(LoadStr(TextId::kIdle), QString::fromUtf16(u"待機中"));
}

// The shell's dialogs hang on their commands; the tip pane sets the tip with a click.
TEST_F(MainFrameFixture, SmallDialogsOpenFromTheirCommandsAndTheTipPane)
{
    for (const char* name : {"appAbout", "tipOfDay", "closeOption", "options"}) {
        QAction* a = frame->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->objectName();
                qobject_cast<QDialog*>(w)->reject();
            }
        });
        a->trigger();
        const char* expected = QByteArray(name) == "appAbout"      ? "aboutDlg"
                               : QByteArray(name) == "tipOfDay"    ? "tipOfTheDayDlg"
                               : QByteArray(name) == "closeOption" ? "closeOptionDlg"
                                                                   : "optConfigDlg";
        EXPECT_EQ(opened, QString::fromLatin1(expected)) << name;
    }
    EXPECT_EQ(frame->findChild<QAction*>("options")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_C));

    QLabel* tipPane = frame->findChild<QLabel*>("pane4312");
    QTimer::singleShot(0, [] {
        auto* page = qobject_cast<CLedSetTips*>(QApplication::activeModalWidget());
        ASSERT_NE(page, nullptr);
        page->Edit()->setPlainText("Mind the gap");
        page->accept();
    });
    QTest::mouseClick(tipPane, Qt::LeftButton);
    EXPECT_EQ(tipPane->text(), QStringLiteral("Mind the gap"));
    EXPECT_EQ(CLedSetTips::StoredTip(ProfilePath()), QStringLiteral("Mind the gap"));
    // The user's tip stays through a language switch.
    ASSERT_TRUE(frame->SwitchLanguage(1033));
    EXPECT_EQ(tipPane->text(), QStringLiteral("Mind the gap"));
}

// A window whose command table made some language items: those are used, the others made.
TEST(LanguageMenu, UsesTheItemsAWindowMadeAndMakesTheMissingOnes)
{
    QMainWindow w;
    QMenu* own = w.menuBar()->addMenu("own");
    QAction* english = own->addAction("English item");
    english->setObjectName("langEnglish");
    english->setParent(&w);
    QList<int> chosen;
    QMenu* made = CLanguageSwitch::CreateLanguageMenu(&w, [&](int id) { chosen.append(id); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->actions().size(), 3); // Chinese, Traditional, Japanese
    EXPECT_EQ(w.findChildren<QAction*>("langEnglish").size(), 1);
    EXPECT_TRUE(english->isCheckable());
    EXPECT_EQ(english->property("textId").toInt(), TextId::kCmdLanguageEnglish);
    english->trigger();
    w.findChild<QAction*>("langJapanese")->trigger();
    EXPECT_EQ(chosen, (QList<int>{1033, 1041}));
}

TEST(SmallDialogWidgets, CloseOptionOkStoresAndCancelStoresNothing)
{
    TempHome home;
    const QString profile = ProfilePath();
    {
        CLedCloseOptionDlg dlg(profile);
        EXPECT_TRUE(dlg.ExitButton()->isChecked()); // defaults: ask, exit
        EXPECT_FALSE(dlg.NoAskBox()->isChecked());
        dlg.HideButton()->setChecked(true);
        dlg.NoAskBox()->setChecked(true);
        dlg.reject();
        EXPECT_FALSE(QFile::exists(profile));
    }
    {
        CLedCloseOptionDlg dlg(profile);
        dlg.HideButton()->setChecked(true);
        dlg.NoAskBox()->setChecked(true);
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    const CloseOptionValues v = ReadCloseOption(profile);
    EXPECT_EQ(v.startUp, 1);
    EXPECT_EQ(v.closeMode, 0);
    CLedCloseOptionDlg again(profile); // shows what was stored
    EXPECT_TRUE(again.HideButton()->isChecked());
    EXPECT_TRUE(again.NoAskBox()->isChecked());
    // A stored mode other than 0 and 1 exits, so it shows as the exit choice.
    WriteCloseOption(profile, {0, 7});
    CLedCloseOptionDlg odd(profile);
    EXPECT_TRUE(odd.ExitButton()->isChecked());
}

TEST(SmallDialogWidgets, TipsPageCancelledLeavesTextAndProfileAndOkStoresOneLine)
{
    TempHome home;
    const QString profile = ProfilePath();
    QString tip = QStringLiteral("old tip");
    QTimer::singleShot(0, [] {
        auto* page = qobject_cast<CLedSetTips*>(QApplication::activeModalWidget());
        ASSERT_NE(page, nullptr);
        page->Edit()->setPlainText("changed");
        page->reject();
    });
    EXPECT_FALSE(CLedSetTips::EditTip(nullptr, profile, &tip));
    EXPECT_EQ(tip, QStringLiteral("old tip"));
    EXPECT_FALSE(QFile::exists(profile));
    EXPECT_EQ(CLedSetTips::StoredTip(profile), LoadStr(TextId::kWelcome));

    QTimer::singleShot(0, [] {
        auto* page = qobject_cast<CLedSetTips*>(QApplication::activeModalWidget());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Text(), QStringLiteral("old tip"));
        page->Edit()->setPlainText("new\ntip");
        page->accept();
    });
    EXPECT_TRUE(CLedSetTips::EditTip(nullptr, profile, &tip));
    EXPECT_EQ(tip, QStringLiteral("new tip"));
    EXPECT_EQ(CLedSetTips::StoredTip(profile), QStringLiteral("new tip"));
}

TEST(SmallDialogWidgets, OptionsDialogOkDoesNothingAndCancelCloses)
{
    CLedOptConfigDlg dlg;
    dlg.show();
    const auto boxes = dlg.findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 3);
    for (QCheckBox* b : boxes)
        EXPECT_FALSE(b->isChecked());
    QTest::mouseClick(dlg.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    QTest::mouseClick(dlg.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

#include "LanguageSwitchTest.moc"
