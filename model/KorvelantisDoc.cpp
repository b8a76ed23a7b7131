/*
 * Holds the project in memory and moves it to and from its file. Serialize handles both
 * directions; open and save wrap it so that a failure becomes text in m_strLastError and a return
 * of false. The counters are globals and the modified handler is process-wide, so one document is
 * expected to exist at a time. Opening and starting anew both empty the screen list first and hand
 * it to the main window once it is complete.
 */
#include "model/KorvelantisDoc.h"

#include "model/DocumentModified.h"
#include "model/IMainFrame.h"
#include "model/ModelClasses.h"
#include "model/ModelGlobals.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

#include "platform/AtomicFile.h"
#include "platform/TextIds.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Stores the screen in memory in its archive form, which RestoreScreen reads back. Flush must run
// before the return, while the bytes can still reach the result.
QByteArray SnapshotScreen(CLedScreenObj& screen)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    screen.Serialize(ar);
    ar.Flush();
    return bytes;
}

// bytes is taken by value because QBuffer needs a modifiable array.
void RestoreScreen(CLedScreenObj& screen, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    screen.Serialize(ar);
}

} // namespace

CKorvelantisDoc::CKorvelantisDoc()
{
    RegisterModelClasses();
    g_nProjectCounter1 = 0;
    g_nTextFileCounter = 0;
    g_nProjectCounter3 = 0;
    g_nProjectCounter4 = 0;
    // The handler captures this, so the destructor has to remove it.
    SetDocumentModifiedHandler([this] { SetModifiedFlag(true); });
}

CKorvelantisDoc::~CKorvelantisDoc()
{
    // Removed before the screens go, so that a change reported during their deletion cannot reach
    // a half-destroyed document.
    SetDocumentModifiedHandler(nullptr);
    m_listScreens.DeleteAll();
}

void CKorvelantisDoc::ClearContents()
{
    // Commands and the send thread are stopped first, so that they are not at work on screens
    // about to be deleted.
    if (IMainFrame* frame = GetMainFrame()) {
        frame->ClearCommands();
        frame->StopSendThread();
    }
    m_listScreens.DeleteAll();
}

CLedScreenObj* CKorvelantisDoc::AddDefaultScreen()
{
    // The number comes from the list length before the insertion: an empty list gives screen 1
    // with terminal id QV-GP000001.
    const int n = m_listScreens.GetCount() + 1;
    auto* screen = new CLedScreenObj(QString::number(n) + LoadStr(TextId::kScreenNameSuffix), 480, 64);
    screen->m_nScreenNo = n;
    screen->m_strTerminalId = QStringLiteral("QV-GP%1").arg(n, 6, 10, QLatin1Char('0'));
    m_listScreens.AddHead(screen);
    screen->AddNewProgram();
    return screen;
}

bool CKorvelantisDoc::OnNewDocument()
{
    SetTitle(QStringLiteral("Project"));
    ClearContents();
    AddDefaultScreen();
    m_strPathName.clear();
    // Cleared after the default screen is added, since building it may raise the flag.
    m_bModified = false;
    if (IMainFrame* frame = GetMainFrame())
        frame->SetScreenList(&m_listScreens);
    return true;
}

bool CKorvelantisDoc::SaveModified()
{
    m_bModified = false;
    return true;
}

// The order of these fields is the file format: loading must read exactly what storing wrote. The
// casts fix each stored counter at 32 bits.
void CKorvelantisDoc::Serialize(CArchive& ar)
{
    m_listScreens.Serialize(ar);
    m_screenDefault.Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(g_nProjectCounter1) << int32_t(g_nTextFileCounter) << int32_t(g_nProjectCounter3)
           << int32_t(g_nProjectCounter4);
    } else {
        ar >> g_nProjectCounter1 >> g_nTextFileCounter >> g_nProjectCounter3 >> g_nProjectCounter4;
    }
}

bool CKorvelantisDoc::OnOpenDocument(const QString& path)
{
    ClearContents();
    m_strLastError.clear();
    // Serialize loads straight into the members and globals, so their old values are kept here for
    // a failed load.
    const int counters[4] = {g_nProjectCounter1, g_nTextFileCounter, g_nProjectCounter3, g_nProjectCounter4};
    const QByteArray defaultScreen = SnapshotScreen(m_screenDefault);

    QString error;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    } else if (file.size() > 0) {
        // Reached only for a file with content. An empty file opens successfully with no screens
        // and keeps the default screen and counters.
        m_bModified = true;
        try {
            CArchive ar(&file, CArchive::load);
            Serialize(ar);
        } catch (const CArchiveException& e) {
            error = QStringLiteral("%1 is damaged: %2").arg(path, QString::fromUtf8(e.what()));
        } catch (const std::bad_alloc&) {
            error = QStringLiteral("%1: out of memory while loading").arg(path);
        }
    }

    if (!error.isEmpty()) {
        // Nothing of the file stays: the screens read so far go, the default screen
        // and the counters return to what they were.
        m_listScreens.DeleteAll();
        RestoreScreen(m_screenDefault, defaultScreen);
        g_nProjectCounter1 = counters[0];
        g_nTextFileCounter = counters[1];
        g_nProjectCounter3 = counters[2];
        g_nProjectCounter4 = counters[3];
        // A new project without a path: it replaces nothing on disk.
        OnNewDocument();
        // Set last, after the new project is in place, so the caller finds the reason for the
        // failure.
        m_strLastError = error;
        return false;
    }

    m_strPathName = path;
    m_bModified = false;
    if (IMainFrame* frame = GetMainFrame())
        frame->SetScreenList(&m_listScreens);
    return true;
}

bool CKorvelantisDoc::OnSaveDocument(const QString& path)
{
    m_strLastError.clear();
    // A folder that cannot be created shows up as a failure of the open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Unbuffered: every write reaches the file at once, so a full disk or a size limit
    // fails the write that meets it (a buffered device would report it nowhere).
    CAtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_strLastError = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    try {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        // Flushed inside the try block, so that a failure of the last write is still caught and
        // the old file kept.
        ar.Flush();
    } catch (const CArchiveException& e) {
        file.cancelWriting();
        m_strLastError = QStringLiteral("cannot write %1: %2").arg(path, QString::fromUtf8(e.what()));
        return false;
    }
    if (!file.commit()) {
        m_strLastError = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    // Path and flag change only after the commit; a failed save leaves the document modified and
    // under its former path.
    m_strPathName = path;
    m_bModified = false;
    return true;
}

QString CKorvelantisDoc::NewProjectPath()
{
    const QFileInfo standard(ProjectFilePath());
    const QDir folder = standard.absoluteDir();
    QString path = standard.absoluteFilePath();
    // The number goes in before the extension: if project.kvp and project2.kvp exist, the result
    // is project3.kvp. Nothing is created, so the name is free only at the time of the check.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(
            QStringLiteral("%1%2.%3").arg(standard.completeBaseName()).arg(n).arg(standard.suffix()));
    return path;
}

bool CKorvelantisDoc::OnCloseDocument()
{
    m_strLastError.clear();
    if (!m_bModified)
        return true; // nothing changed: nothing is written
    return OnSaveDocument(m_strPathName.isEmpty() ? NewProjectPath() : m_strPathName);
}

// Compares the run-time id, not m_nScreenNo.
CLedScreenObj* CKorvelantisDoc::FindScreenById(int screenId) const
{
    for (CLedScreenObj* screen : m_listScreens) {
        if (screen->GetScreenId() == screenId)
            return screen;
    }
    return nullptr;
}
