// The editors' documents without their views: the table document and the rich-text document
// save, keep the text and the modified state through a failed save, and save on their own.
#include "common/TempHome.h"
#include "model/LedFileItem.h"
#include "model/LedPicObj.h"
#include "model/ModelGlobals.h"
#include "model/RichTextDocument.h"
#include "model/TableDocument.h"
#include "richtext/RtfReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString PlainText(const QString& rtfPath)
{
    QFile f(rtfPath);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    QTextDocument doc;
    RtfReader().read(f.readAll(), &doc);
    return doc.toPlainText();
}

} // namespace

TEST(TableDocument, SavesKeepsTheTableThroughAFailedSaveAndSavesOnItsOwn)
{
    TempHome home;
    CLedPicObj area(QStringLiteral("pic"));
    area.m_nWidth = 480;
    area.m_nHeight = 64;
    CTableDocument doc(&area);
    QStringList reports, saved;
    QObject::connect(&doc, &CTableDocument::report, [&](const QString& text) { reports << text; });
    QObject::connect(&doc, &CTableDocument::saved, [&](const QString& path) { saved << path; });

    // A new table is saved on its own after the delay, and the play list takes it once kept.
    const QString path = home.filePath(QStringLiteral("t.grid"));
    doc.SetFilePath(path);
    doc.KeepPlayList();
    doc.NewTable();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsSavePending());
    ASSERT_TRUE(WaitFor([&] { return !doc.IsSavePending(); }));
    EXPECT_EQ(saved, QStringList{path});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(area.m_fileList.GetCount(), 1);
    EXPECT_EQ(area.m_fileList.GetAt(0)->m_strPath, path);

    // Saving at once.
    doc.Grid().SetItemText(1, 1, QStringLiteral("a"));
    doc.MarkModified();
    doc.StopAutoSave();
    ASSERT_TRUE(doc.SaveTo(path));
    EXPECT_EQ(saved.size(), 2);
    CTableDocument reread(nullptr);
    ASSERT_TRUE(reread.Load(path));
    EXPECT_EQ(reread.Grid().GetItemText(1, 1), QStringLiteral("a"));
    EXPECT_FALSE(reread.IsModified());

    // A path under a regular file cannot be written: the save fails, is reported once, and
    // the table keeps its text and stays modified; automatic saving waits for the next change.
    ASSERT_TRUE(WriteFile(home.filePath(QStringLiteral("plain")), "x"));
    const QString bad = home.filePath(QStringLiteral("plain/t.grid"));
    doc.Grid().SetItemText(1, 2, QStringLiteral("b"));
    doc.MarkModified();
    doc.StopAutoSave();
    EXPECT_FALSE(doc.SaveTo(bad));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(bad));
    EXPECT_TRUE(doc.IsSaveFailed());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.SaveTo(bad, true)); // an automatic retry is not reported again
    EXPECT_EQ(reports.size(), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Grid().GetItemText(1, 2), QStringLiteral("b"));
    EXPECT_EQ(doc.FilePath(), path);
    EXPECT_EQ(saved.size(), 2);

    // The next change saves on its own again, to the file.
    doc.MarkModified();
    EXPECT_FALSE(doc.IsSaveFailed());
    ASSERT_TRUE(WaitFor([&] { return !doc.IsSavePending(); }));
    EXPECT_EQ(saved.size(), 3);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(reread.Load(path));
    EXPECT_EQ(reread.Grid().GetItemText(1, 2), QStringLiteral("b"));

    // While the hold answers true (a cell is being edited) the automatic save waits.
    bool editing = true;
    doc.SetSaveHold([&] { return editing; });
    doc.MarkModified();
    QElapsedTimer waited;
    waited.start();
    WaitFor([&] { return waited.elapsed() > 3 * CTableDocument::kSaveDelayMs; });
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsSavePending());
    editing = false;
    ASSERT_TRUE(WaitFor([&] { return !doc.IsSavePending(); }));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(area.m_fileList.GetCount(), 1);
    area.m_fileList.DeleteAll();
}

TEST(RichTextDocument, SavesKeepsTheTextThroughAFailedSaveAndSavesOnClosing)
{
    TempHome home;
    QDir().mkpath(DocumentDir());
    CRichTextDocument doc;
    QStringList reports, saved;
    QObject::connect(&doc, &CRichTextDocument::report, [&](const QString& text) { reports << text; });
    QObject::connect(&doc, &CRichTextDocument::saved, [&](const QString& path) { saved << path; });
    doc.ApplyDefaultFormat();
    EXPECT_FALSE(doc.IsModified());

    // A new text needs a name; unchanged, closing has nothing to save.
    EXPECT_TRUE(doc.NeedsName());
    EXPECT_TRUE(doc.AutoSave());
    QTextCursor(doc.Text()).insertText(QStringLiteral("hello"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.AutoSave()); // changed: it waits for a name
    EXPECT_TRUE(saved.isEmpty());

    // Saving names it.
    const QString path = home.filePath(QStringLiteral("a.rtf"));
    ASSERT_TRUE(doc.SaveTo(path));
    EXPECT_EQ(saved, QStringList{path});
    EXPECT_EQ(doc.FilePath(), path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.NeedsName());
    EXPECT_EQ(PlainText(path), QStringLiteral("hello"));

    // A failed save reports, leaves the file as it was and keeps the text and its modified state.
    QTextCursor end(doc.Text());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" world"));
    ASSERT_TRUE(WriteFile(home.filePath(QStringLiteral("plain")), "x"));
    const QString bad = home.filePath(QStringLiteral("plain/b.rtf"));
    EXPECT_FALSE(doc.SaveTo(bad));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(bad));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Text()->toPlainText(), QStringLiteral("hello world"));
    EXPECT_EQ(doc.FilePath(), path);
    EXPECT_EQ(PlainText(path), QStringLiteral("hello"));
    EXPECT_EQ(saved.size(), 1);

    // The save closing makes writes the own file; unchanged, it is written again as it exists.
    ASSERT_TRUE(doc.AutoSave());
    EXPECT_EQ(saved.size(), 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(PlainText(path), QStringLiteral("hello world"));
    ASSERT_TRUE(doc.AutoSave());
    EXPECT_EQ(saved.size(), 3);

    // An own file that is not there yet is written only once the text changed.
    CRichTextDocument fresh;
    fresh.ApplyDefaultFormat();
    const QString later = home.filePath(QStringLiteral("later.rtf"));
    fresh.SetFilePath(later);
    EXPECT_TRUE(fresh.AutoSave());
    EXPECT_FALSE(QFileInfo::exists(later));
    QTextCursor(fresh.Text()).insertText(QStringLiteral("x"));
    EXPECT_TRUE(fresh.AutoSave());
    EXPECT_EQ(PlainText(later), QStringLiteral("x"));
}
