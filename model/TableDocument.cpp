/*
 * Keeps an edited table and its file in step. Loading and importing replace the grid and announce
 * it by signals, while changes pass through MarkModified, whose timer leads to AutoSave. The
 * writing itself is done in SaveTo, which also moves the play list to the new path and emits
 * saved. Three flags steer this: m_bSaveFailed holds automatic saves back until the next change,
 * m_bFailureReported silences repeated automatic reports, and m_bProtected keeps automatic saves
 * off the file until SaveAs succeeds.
 */
#include "model/TableDocument.h"

#include "carddata/LedBitmapList.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedAreaObj.h"
#include "model/LedFileItem.h"
#include "model/ModelGlobals.h"
#include "platform/ColorIndex.h"
#include "platform/DataFolder.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "platform/TextIds.h"
#include "platform/WaitCursor.h"
#include "tables/GridEditing.h"
#include "tables/SheetReader.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

CTableDocument::CTableDocument(CLedAreaObj* area, QObject* parent)
    : QObject(parent), m_pArea(area), m_pSaveTimer(new QTimer(this)),
      m_lfDefault(CGridEditing::DefaultTableFont())
{
    // Starting a running timer restarts it, so a burst of changes ends in one save, kSaveDelayMs
    // after the last.
    m_pSaveTimer->setSingleShot(true);
    connect(m_pSaveTimer, &QTimer::timeout, this, &CTableDocument::AutoSave);
}

CTableDocument::~CTableDocument()
{
    // Pending changes are not written here; SaveBeforeClosing has to be called earlier for that.
    m_pSaveTimer->stop();
}

void CTableDocument::SetFilePath(const QString& path)
{
    // Empty stays empty because CanWriteFile and SaveAsProposal read it as "no file yet".
    m_strFilePath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

// ---- loading

void CTableDocument::NewTable()
{
    emit aboutToReplace();
    const int width = m_pArea ? m_pArea->m_nWidth : 0;
    const int height = m_pArea ? m_pArea->m_nHeight : 0;
    CGridEditing::NewTable(m_grid, width, height);
    m_lfDefault = CGridEditing::DefaultTableFont();
    m_strDefaultName = LoadStr(TextId::kTableDefaultName);
    emit replaced();
    // A new table is written at once, as every change is.
    MarkModified();
}

bool CTableDocument::Load(const QString& path)
{
    // Tested before aboutToReplace, so a file of another type leaves the views undisturbed.
    if (CLedBitmapList::ClassifyFile(path) != CONTENT_TABLE) {
        emit report(FormatText(LoadStr(TextId::kTableFileRefused), {path}));
        return false;
    }
    emit aboutToReplace();
    QString error, status;
    bool loaded = false;
    {
        const CWaitCursor wait;
        loaded = m_grid.LoadGridFile(path, &error, &status);
    }
    if (!loaded) {
        // Without a reason from the grid, the refusal text up to its first colon serves as one.
        if (error.isEmpty())
            error = LoadStr(TextId::kTableFileRefused).section(u':', 0, 0);
        emit report(FormatText(LoadStr(TextId::kTableLoadFailed), {path, error}));
        return false;
    }
    if (!status.isEmpty())
        emit report(status);
    // The file's colour index is turned into the RGB value the grid takes.
    m_grid.SetGridLineColor(ColorIndexToRgb(unsigned(m_grid.m_nGridColor)));
    // A freshly loaded table counts as unchanged, so neither AutoSave nor SaveBeforeClosing writes
    // it back.
    m_grid.SetModified(false);
    emit replaced();
    return true;
}

CTableDocument::Opened CTableDocument::Open(const QString& path, COLORREF textColour)
{
    if (path.isEmpty())
        return Opened::None;
    if (CLedBitmapList::ClassifyFile(path) == CONTENT_TABLE) {
        if (!Load(path))
            return Opened::None;
        // Reached only after a successful load: a failed one keeps the former path, flags and
        // timer. The timer is stopped because its pending save belonged to the table just
        // replaced.
        m_bProtected = false;
        m_bSaveFailed = false;
        m_pSaveTimer->stop();
        SetFilePath(path);
        return Opened::Table;
    }
    // The edited file's path is not changed for a workbook, so later saves still go to the table
    // file.
    if (CSheetReader::IsWorkbook(path))
        return ImportWorkbook(path, textColour) ? Opened::Workbook : Opened::None;
    emit report(FormatText(LoadStr(TextId::kTableFileRefused), {path}));
    return Opened::None;
}

bool CTableDocument::ImportWorkbook(const QString& path, COLORREF textColour)
{
    const std::unique_ptr<CSheetReader> reader = CSheetReader::ForFile(path);
    if (!reader) {
        emit report(FormatText(LoadStr(TextId::kTableFileRefused), {path}));
        return false;
    }
    CSheetData sheet;
    QString error;
    bool read = false;
    {
        const CWaitCursor wait;
        read = reader->Read(path, sheet, &error);
    }
    // A workbook that does not read leaves the table and its file as they were.
    if (!read) {
        emit report(FormatText(LoadStr(TextId::kTableImportFailed), {path, error}));
        return false;
    }
    // Checked before aboutToReplace, so an empty sheet cannot wipe the present table.
    if (sheet.rows == 0 || sheet.cols == 0) {
        emit report(FormatText(LoadStr(TextId::kTableImportEmpty), {path}));
        return false;
    }
    emit aboutToReplace();
    CGridEditing::FillFromSheet(m_grid, sheet, textColour);
    emit replaced();
    if (sheet.cut)
        emit report(FormatText(LoadStr(TextId::kTableImportCut),
                               {path, QString::number(sheet.rows), QString::number(sheet.cols)}));
    // The imported table is saved to the edited file, not to the workbook.
    MarkModified();
    return true;
}

// ---- saving

bool CTableDocument::CanWriteFile() const
{
    if (m_strFilePath.isEmpty())
        return false;
    const QFileInfo info(m_strFilePath);
    if (info.exists())
        return info.isFile() && info.isWritable();
    // A file that does not exist yet needs a writable folder instead; a folder at the path itself
    // is refused above.
    return QFileInfo(info.absolutePath()).isWritable();
}

void CTableDocument::ReportSaveFailed(const QString& path, const QString& error)
{
    emit report(FormatText(LoadStr(TextId::kTableSaveFailed), {path, error}));
}

bool CTableDocument::SaveTo(const QString& path, bool automatic)
{
    QString error;
    bool written = false;
    {
        // The inner block ends the wait cursor before anything is reported.
        const CWaitCursor wait;
        written = m_grid.SaveGridFile(path, &error);
    }
    if (!written) {
        // The atomic save left whatever was at the path as it was.
        if (!automatic || !m_bFailureReported)
            ReportSaveFailed(path, error);
        // From here on automatic failures stay silent, while a save the user asked for still
        // reports, until one succeeds.
        m_bFailureReported = true;
        m_bSaveFailed = true;
        return false;
    }
    m_grid.SetModified(false);
    m_bSaveFailed = false;
    m_bFailureReported = false;
    SetFilePath(path);
    // The list is searched by the old path, so m_strPlayListPath moves on only afterwards: saving
    // a.grid as b.grid turns the a.grid entries into b.grid. This precedes saved, so receivers
    // find the list up to date.
    if (m_bKeepPlayList && m_pArea) {
        UpdatePlayList(*m_pArea, m_strPlayListPath, m_strFilePath);
        m_strPlayListPath = m_strFilePath;
    }
    emit saved(m_strFilePath);
    return true;
}

bool CTableDocument::SaveAs(const QString& path)
{
    if (!SaveTo(path, false))
        return false;
    // Protection ends only once the copy is written; until then AutoSave and SaveBeforeClosing
    // leave the file alone.
    m_bProtected = false;
    return true;
}

QString CTableDocument::SaveAsProposal() const
{
    if (!m_strFilePath.isEmpty() && !m_bProtected)
        return m_strFilePath;
    QString name = m_strDefaultName.isEmpty() ? LoadStr(TextId::kTableDefaultName) : m_strDefaultName;
    // The name is cut at its first blank or special character, so "Table #1" proposes
    // "Table.grid".
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]")));
    if (cut >= 0)
        name.truncate(cut);
    return QDir(DocumentDir()).filePath(name + QStringLiteral(".grid"));
}

bool CTableDocument::SaveBeforeClosing()
{
    // False means unsaved changes remain and the caller must decide. The conditions run left to
    // right, so the write is tried only when no earlier save failed and the file is neither
    // protected nor unwritable.
    m_pSaveTimer->stop();
    if (!m_grid.GetModified())
        return true;
    return !m_bSaveFailed && !m_bProtected && CanWriteFile() && SaveTo(m_strFilePath, false);
}

void CTableDocument::MarkModified()
{
    // m_bFailureReported stays set, so the retry after a change does not repeat the same message.
    m_grid.SetModified(true);
    m_bSaveFailed = false; // a change tries again
    m_pSaveTimer->start(kSaveDelayMs);
}

bool CTableDocument::IsSavePending() const
{
    return m_pSaveTimer->isActive();
}

void CTableDocument::StopAutoSave()
{
    m_pSaveTimer->stop();
}

void CTableDocument::AutoSave()
{
    if (!m_grid.GetModified() || m_bSaveFailed || m_bProtected)
        return;
    // Waits by restarting the timer for as long as the callback asks; without a callback the save
    // goes ahead.
    if (m_hold && m_hold()) {
        m_pSaveTimer->start(kSaveDelayMs); // the cell being edited is saved when the edit ends
        return;
    }
    if (!CanWriteFile()) {
        // A read-only file: reported once, no file dialog from a timer.
        if (!m_bFailureReported)
            ReportSaveFailed(m_strFilePath, LoadStr(TextId::kTableReadOnly));
        m_bFailureReported = true;
        m_bSaveFailed = true;
        return;
    }
    SaveTo(m_strFilePath, true);
}

// ---- the play list

void CTableDocument::KeepPlayList()
{
    // Remembers the present path as the one to replace, so the file path must be set before this
    // call.
    m_bKeepPlayList = true;
    m_strPlayListPath = m_strFilePath;
}

QString CTableDocument::NewTablePath()
{
    const QDir dir(DocumentDir());
    QDir().mkpath(dir.path());
    const QString word = LoadStr(TextId::kWordTable);
    for (int n = 1; n < 100000; ++n) {
        const QString path = dir.filePath(QStringLiteral("%1%2.grid").arg(word).arg(n));
        // Takes the lowest free number. Only the folder is created, so the name is not reserved
        // until something is saved there.
        if (!QFileInfo::exists(path))
            return path;
    }
    return dir.filePath(word + QStringLiteral(".grid"));
}

CLedFileItem* CTableDocument::FindEntry(const CLedAreaObj& area, const QString& path)
{
    for (CLedFileItem* item : area.m_fileList.m_items)
        if (SamePath(item->m_strPath, path))
            return item;
    return nullptr;
}

CLedFileItem* CTableDocument::UpdatePlayList(CLedAreaObj& area, const QString& previous, const QString& saved)
{
    CLedFileItem* first = nullptr;
    for (CLedFileItem* item : area.m_fileList.m_items) {
        // Entries already naming the saved file are matched too, since its content has changed.
        // Duplicates are all refreshed, and the first one is returned and shown.
        if (SamePath(item->m_strPath, previous) || SamePath(item->m_strPath, saved)) {
            item->SetFile(saved); // renders the pages again
            if (!first)
                first = item;
        }
    }
    // Only a picture area gains an entry when none matched; other areas return null and their
    // preview stays as it is.
    if (!first && area.m_nTypeCode == AREA_PICTURE)
        first = area.AddFileItem(saved, nullptr, 0);
    if (first && area.m_pPreviewWnd)
        area.m_pPreviewWnd->SetCurrentFile(first);
    return first;
}

int CTableDocument::PageCount() const
{
    const CLedFileItem* entry = m_pArea ? FindEntry(*m_pArea, m_strFilePath) : nullptr;
    // -1 tells a table missing from the play list from an entry with 0 pages.
    return entry ? entry->m_previewFrames.GetCount() : -1;
}
