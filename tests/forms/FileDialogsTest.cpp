// Open dialogs start in a folder with no name typed: the start folder is made when missing, or
// the nearest existing parent is taken.
#include "forms/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileDialogs, StartFolderIsAnExistingFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QFile file(root.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct
    {
        QString folder, expected;
    } cases[] = {
        {root.path(), root.path()},
        {root.filePath("Document"), root.filePath("Document")},         // made
        {root.filePath("a/b/Document"), root.filePath("a/b/Document")}, // made with its parents
        {root.filePath("file/Document"), root.path()},                  // a file is in the way
        {QString(), QDir::homePath()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        EXPECT_EQ(FileDialogs::StartFolder(c.folder), QDir::cleanPath(c.expected));
        EXPECT_TRUE(QFileInfo(FileDialogs::StartFolder(c.folder)).isDir());
    }
}

TEST(FileDialogs, AnOpenDialogStartsWithNoNameTyped)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const QString& folder : {root.filePath("Document"), root.filePath("file/Document")}) {
        if (folder.contains("file/")) {
            QFile file(root.filePath("file"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QFileDialog dlg(nullptr, QString(), FileDialogs::StartFolder(folder), "All (*)");
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.show();
        auto* name = dlg.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QString()) << folder.toStdString();
    }
}
