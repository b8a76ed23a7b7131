// The animated-text editor: stored values the lists lack are kept through a save, the record the
// library receives, the 70 ms preview of a saved file, and the close logic of a save that fails.
#include "animation/Kinora.h"
#include "common/TempHome.h"
#include "common/TestMessages.h"
#include "editors/LedAviEditDlg.h"
#include "forms/DataExchange.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records every message and answers the save question with `answer`.
struct Hooks
{
    CTestMessages user;
    QStringList& messages = user.told;
    int questions = 0;
    int answer = QMessageBox::No;
    Hooks()
    {
        user.answer = [this](const IMessageService::Question&) {
            ++questions;
            return answer;
        };
    }
};

tagAnimTextSettings WriteFile(const QString& path, const std::function<void(CLedAviFileObj&)>& change = {})
{
    CLedAviFileObj f;
    f.SetFilePath(path);
    f.m_strText = QStringLiteral("AB");
    f.m_strFaceName = QStringLiteral("DejaVu Sans");
    f.m_strFontSize = QStringLiteral("12");
    f.m_nEffect = 0;
    f.m_nSpeed = 7;
    if (change)
        change(f);
    EXPECT_EQ(f.SaveFile(), 1);
    return f.GetSettings();
}

tagAnimTextSettings ReadFile(const QString& path)
{
    CLedAviFileObj f;
    f.SetFilePath(path);
    EXPECT_EQ(f.LoadFile(), 1);
    return f.GetSettings();
}

tagKNAnimParam g_lastParam;
char16_t g_lastFace[32];
int RecordParam(const tagKNAnimParam* param, CLedBitmapList* list, int* count)
{
    g_lastParam = *param;
    std::copy(param->m_font.m_szFaceName, param->m_font.m_szFaceName + 32, g_lastFace);
    for (int i = 0; i < 4; ++i) {
        QImage frame(8, 8, QImage::Format_RGB32);
        frame.fill(qRgb(i * 40, 0, 0));
        list->AddHead(frame);
    }
    if (count)
        *count = 4;
    return 4;
}

} // namespace

// A face that is not installed, a size the list lacks ("5", which the list's "50" begins with)
// and an effect index beyond the library's list each stay as stored through an edit and a save.
// The effect names come from the interface's texts, in its language, one per effect the library
// lists (the library is shared and knows nothing of them); in English none is Chinese.
TEST(AviEditor, EffectNamesAreTheInterfaceLanguagesTexts)
{
    int listed = 0;
    for (const tagKNMovInfo* m = KN_GetMovList(); m && m->m_nId != 0; ++m)
        ++listed;
    ASSERT_EQ(listed, CLedAviEditDlg::kListedEffects);
    EXPECT_EQ(CLedAviEditDlg::EffectTextId(0), -1);
    EXPECT_EQ(CLedAviEditDlg::EffectTextId(34), -1);

    StringTable::ResetToBuiltin();
    const QStringList chinese = CLedAviEditDlg::EffectNames();
    ASSERT_EQ(chinese.size(), listed);
    const tagKNMovInfo* list = KN_GetMovList();
    for (int i = 0; i < listed; ++i)
        EXPECT_EQ(chinese[i], QString::fromUtf16(list[i].m_pszName)) << i; // the same words as the library's

    QHash<int, QString> english;
    ASSERT_TRUE(StringTable::ReadLanguageFile(QStringLiteral(KORV_LANGUAGE_DIR "/English.xml"), &english));
    StringTable::InstallTexts(english);
    const QStringList names = CLedAviEditDlg::EffectNames();
    StringTable::ResetToBuiltin();
    ASSERT_EQ(names.size(), listed);
    EXPECT_EQ(names[0], QString::fromUtf16(u"360° rotation"));
    for (const QString& name : names) {
        EXPECT_FALSE(name.isEmpty());
        for (const QChar c : name)
            EXPECT_NE(c.script(), QChar::Script_Han) << name.toStdString();
    }
}

TEST(AviEditor, StoredValuesTheListsLackAreKept)
{
    TempHome home;
    Hooks hooks;
    struct Case
    {
        const char* name;
        std::function<void(CLedAviFileObj&)> store;
        const char* combo;
        QString shown;
    };
    const Case cases[] = {
        {"face", [](CLedAviFileObj& f) { f.m_strFaceName = QStringLiteral("No Such Face 7"); }, "face",
         QStringLiteral("No Such Face 7")},
        {"size", [](CLedAviFileObj& f) { f.m_strFontSize = QStringLiteral("5"); }, "size",
         QStringLiteral("5")},
        {"effect", [](CLedAviFileObj& f) { f.m_nEffect = 40; }, "effect", QStringLiteral("41")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = home.filePath(QStringLiteral("%1.qvf").arg(QString::fromLatin1(c.name)));
        const tagAnimTextSettings stored = WriteFile(path, c.store);
        CLedAviEditDlg dlg;
        dlg.SetFile(path, true);
        dlg.SetSize(64, 16);
        dlg.show();
        auto* combo = dlg.findChild<QComboBox*>(QString::fromLatin1(c.combo));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText(), c.shown);
        // Another control changes; the save writes what the lists could not show unchanged.
        dlg.findChild<QCheckBox*>(QStringLiteral("italic"))->click();
        EXPECT_TRUE(dlg.m_bModified);
        dlg.findChild<QPushButton*>(QStringLiteral("save"))->click();
        EXPECT_FALSE(dlg.m_bModified);
        const tagAnimTextSettings saved = ReadFile(path);
        EXPECT_EQ(saved.faceName, stored.faceName);
        EXPECT_EQ(saved.fontSize, stored.fontSize);
        EXPECT_EQ(saved.effect, stored.effect);
        EXPECT_EQ(saved.speed, 7); // not edited here
        EXPECT_EQ(saved.italic, 1);
        dlg.reject();
    }
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join(u'\n').toStdString();
}

// What the library receives: points to pixels (x 20 / 15), the alignment flags, effect id =
// index + 1, opaque colours and a delay of speed x 5.
TEST(AviEditor, RenderRecord)
{
    TempHome home;
    CLedBitmapList::SetAnimationRenderer(&RecordParam);
    struct Case
    {
        QString size;
        int alignment;
        int effect;
        int pixels;
        int align;
    };
    const Case cases[] = {{QStringLiteral("15"), 1, 32, 20, 0x12},
                          {QStringLiteral("9"), 2, 0, 12, 0x14},
                          {QStringLiteral("30"), 0, 5, 40, 0x11}};
    for (const Case& c : cases) {
        CLedAviEditDlg dlg;
        dlg.SetFile(home.filePath("r.qvf"), false);
        dlg.SetSize(96, 24);
        dlg.m_aviFile.m_strFontSize = c.size;
        dlg.m_aviFile.m_nAlignment = c.alignment;
        dlg.m_aviFile.m_nEffect = c.effect;
        dlg.m_aviFile.m_crText = 0x00FFFF; // yellow
        dlg.m_aviFile.m_strFaceName = QStringLiteral("Sans");
        dlg.show();
        EXPECT_EQ(g_lastParam.m_font.m_nSize, c.pixels);
        EXPECT_EQ(g_lastParam.m_nAlign, c.align);
        EXPECT_EQ(g_lastParam.m_nEffectId, c.effect + 1);
        EXPECT_EQ(g_lastParam.m_nWidth, 96);
        EXPECT_EQ(g_lastParam.m_nHeight, 24);
        EXPECT_EQ(g_lastParam.m_clrBack, 0xFF000000u);
        EXPECT_EQ(g_lastParam.m_font.m_clrText, 0xFFFFFF00u);
        EXPECT_EQ(QString::fromUtf16(g_lastFace), QStringLiteral("Sans"));
        EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("frameCount"))->text(), QStringLiteral("4"));
        dlg.reject();
    }
    CLedBitmapList::SetAnimationRenderer(nullptr);
}

// A saved file opens with its frames from the library and plays them every 70 ms: frames 1 to
// N-1 in turn, the last (a copy of the first) never; only "预览" pressed does not ask on closing.
TEST(AviEditor, SavedTextPreviewsAt70Ms)
{
    TempHome home;
    Hooks hooks;
    const QString path = home.filePath("p.qvf");
    WriteFile(path, [](CLedAviFileObj& f) { f.m_nEffect = 2; });
    CLedAviEditDlg dlg;
    dlg.SetFile(path, true);
    dlg.SetSize(64, 16);
    dlg.show();
    EXPECT_EQ(dlg.FrameInterval(), 70);
    const int n = dlg.Frames().GetCount();
    ASSERT_GT(n, 2);
    std::vector<int> shown;
    for (int i = 0; i < 2 * n; ++i) {
        dlg.OnFrameTimer();
        shown.push_back(dlg.ShownFrame());
    }
    for (int i = 0; i < 2 * n; ++i)
        EXPECT_EQ(shown[size_t(i)], i % (n - 1)) << i;
    // The real timer shows frames too.
    const int before = dlg.NextFrame();
    QTest::qWait(200);
    EXPECT_NE(dlg.NextFrame(), before);

    dlg.findChild<QPushButton*>(QStringLiteral("previewButton"))->click();
    EXPECT_FALSE(dlg.m_bModified);
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(hooks.questions, 0);
}

// A save that fails is reported and keeps the dialog open with the text, for "保存", the close
// button and Esc alike, whether the file is new (written without a question) or asked about.
TEST(AviEditor, FailedSaveKeepsTheDialogOpen)
{
    TempHome home;
    Hooks hooks;
    hooks.answer = QMessageBox::Yes;
    // A regular file where the folder should be: no one, root included, can write below it.
    const QString dir = home.filePath("ro");
    for (bool saveOnClose : {true, false}) {
        SCOPED_TRACE(saveOnClose ? "new file" : "asked");
        hooks.messages.clear();
        const QString path = dir + QStringLiteral("/t.qvf");
        QDir(dir).removeRecursively();
        {
            QFile blocker(dir);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        CLedAviEditDlg dlg;
        dlg.m_bSaveOnClose = saveOnClose;
        dlg.SetFile(path, false);
        dlg.SetSize(64, 16);
        dlg.show();
        auto* text = dlg.findChild<QPlainTextEdit*>(QStringLiteral("text"));
        text->setPlainText(QStringLiteral("typed"));
        EXPECT_TRUE(dlg.m_bModified);
        dlg.findChild<QPushButton*>(QStringLiteral("save"))->click();
        EXPECT_EQ(hooks.messages.size(), 1);
        EXPECT_TRUE(dlg.m_bModified);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_TRUE(dlg.isVisible());
        dlg.close();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(hooks.messages.size(), 3);
        EXPECT_EQ(text->toPlainText(), QStringLiteral("typed"));
        EXPECT_FALSE(QFile::exists(path));
        // Once the folder can be written the same Esc saves and closes.
        ASSERT_TRUE(QFile::remove(dir));
        ASSERT_TRUE(QDir().mkpath(dir));
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(ReadFile(path).text, QStringLiteral("typed"));
        QFile::remove(path);
    }
    EXPECT_EQ(hooks.questions, 3); // the asked file: Esc, the close button, Esc
}
