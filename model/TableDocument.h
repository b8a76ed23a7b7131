#pragma once

#include "platform/ColorRef.h"
#include "platform/LogFont.h"
#include "tables/GridCtrl.h"

#include <QObject>
#include <QString>
#include <functional>

class CLedAreaObj;
class CLedFileItem;
class QTimer;

// The document of the table editor, without widgets: one table file (".grid") of a picture or
// dynamic area. It owns the table, its file, loading (a table file, or the first sheet of a
// workbook), saving (atomically), the modified state, the automatic save that follows every
// change after a short delay, and the area's play list, which takes each saved table.
//
// A failed save is reported once and automatic saving waits for the next change; a file that
// failed to load is protected: it is never written over (saving it needs another name).
// What the user must read comes out of `report` as the text to show; the view shows it.
class CTableDocument : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSaveDelayMs = 300;

    explicit CTableDocument(CLedAreaObj* area, QObject* parent = nullptr);
    ~CTableDocument() override;

    CGridCtrl& Grid() { return m_grid; }
    const CGridCtrl& Grid() const { return m_grid; }
    CLedAreaObj* Area() const { return m_pArea; }

    // The full path of the file (made absolute).
    void SetFilePath(const QString& path);
    QString FilePath() const { return m_strFilePath; }
    // The name a new table goes by until it is saved.
    QString DefaultName() const { return m_strDefaultName; }
    // The font of cells without one of their own.
    LOGFONTW DefaultFont() const { return m_lfDefault; }

    bool IsModified() const { return m_grid.GetModified(); }
    bool IsProtected() const { return m_bProtected; }
    void SetProtected(bool on) { m_bProtected = on; }
    bool IsSaveFailed() const { return m_bSaveFailed; }

    // ---- loading (each reports its refusals and failures)
    // A new table at the area's size with the default font, saved at once as every change is.
    void NewTable();
    // A table file; the table is unmodified after it.
    bool Load(const QString& path);
    // A table file (which becomes the edited file) or a workbook (imported into the edited
    // file), or a refusal, by the file's kind. `textColour` colours imported cells.
    enum class Opened
    {
        None,
        Table,
        Workbook,
    };
    Opened Open(const QString& path, COLORREF textColour);
    bool ImportWorkbook(const QString& path, COLORREF textColour);

    // ---- saving
    // Whether the file can be written where it is (a new file: its folder).
    bool CanWriteFile() const;
    // Writes the table to `path` atomically; on success the path becomes the edited file.
    bool SaveTo(const QString& path, bool automatic = false);
    // SaveTo, and the file written is no longer protected.
    bool SaveAs(const QString& path);
    // Where "save as" proposes to save: the file, or a new table's name in the document folder.
    QString SaveAsProposal() const;
    // The save that closing makes without asking: true when nothing is left unsaved (saved
    // now, or nothing changed); false when the user must choose (a failed or protected file).
    bool SaveBeforeClosing();
    // Marks the table changed and arms the automatic save.
    void MarkModified();
    // What the automatic save runs: saves a modified table unless a failed save, a protected
    // file or the hold (see SetSaveHold) holds it back.
    void AutoSave();
    bool IsSavePending() const;
    void StopAutoSave();
    // While `hold` answers true (a cell is being edited), the automatic save waits.
    void SetSaveHold(std::function<bool()> hold) { m_hold = std::move(hold); }

    // ---- the play list
    // From now on each save brings the area's play list in step (UpdatePlayList from the file
    // edited now, then from the file saved last).
    void KeepPlayList();
    // The preview pages of the play-list entry of the file; -1 without one.
    int PageCount() const;
    // A new table file in the program's document folder: "表格N.grid", N the first free number.
    static QString NewTablePath();
    // Brings an area's play list in step with a table just saved: entries of `previous` or
    // `saved` take the saved file and render it again; a picture area without one gets a new
    // entry. Returns the first such entry (null when there is none).
    static CLedFileItem* UpdatePlayList(CLedAreaObj& area, const QString& previous, const QString& saved);
    static CLedFileItem* FindEntry(const CLedAreaObj& area, const QString& path);

signals:
    // A message for the user.
    void report(const QString& text);
    // The table is about to be replaced as a whole (a view ends its cell edit), and was.
    void aboutToReplace();
    void replaced();
    // The table was saved to `path` (the edited file now).
    void saved(const QString& path);

private:
    void ReportSaveFailed(const QString& path, const QString& error);

    CGridCtrl m_grid;
    CLedAreaObj* m_pArea;
    QTimer* m_pSaveTimer;
    std::function<bool()> m_hold;
    LOGFONTW m_lfDefault;
    QString m_strFilePath;
    QString m_strDefaultName;
    // The file the play list knows the table by (KeepPlayList); empty: the list is not kept.
    QString m_strPlayListPath;
    bool m_bKeepPlayList = false;
    bool m_bProtected = false;
    // The last save failed: automatic saving waits for the next change.
    bool m_bSaveFailed = false;
    // A failed automatic save was reported; no more reports until a save succeeds.
    bool m_bFailureReported = false;
};
