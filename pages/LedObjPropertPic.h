#pragma once

#include "pages/LedObjPropertyBaseDlg.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <functional>

class CLedDialogFactory;
class CLedFileItem;
class CLedPicObj;
class QLabel;
class QListWidget;
class QToolButton;

// The page of a picture area: its play list (pictures, rich texts and tables, the oldest first),
// with buttons that add files, open the rich-text or table editor on a new file, delete an
// entry and move it up or down, and the entry effect, speed and stay time of the selected entry
// ("设置以下相同" gives them to every entry below it as well). A double click on a line, or on
// the area's preview window, edits the entry with the editor of its kind.
//
// Lines carry the entries' ids, never list positions. Every action that changes the list or an
// entry's frames stops the area's play first and starts it again afterwards.
class CLedObjPropertPic : public CLedObjPropertyBaseDlg
{
    Q_OBJECT
public:
    explicit CLedObjPropertPic(QWidget* parent = nullptr);

    void SetObject(CObjHolder* object) override;
    void ObjectDestroyed(CObjHolder* object) override;
    void ExchangeObject(bool save) override;

    // Where the rich-text and table editors come from (none: those buttons open nothing).
    void SetDialogFactory(const CLedDialogFactory* factory) { m_pFactory = factory; }

    // The commands of the page's buttons (also run by a double click on the area's window).
    void OnAddPicture();
    void OnAddRichText();
    void OnAddTable();
    void EditSelectedFile();
    // A double click on the area: add pictures to an empty play list, else edit the selected entry.
    void EditContent() override;
    void OnDeleteFile();
    void OnMoveFileUp();
    void OnMoveFileDown();
    // After each save of a table editor this page opened: the entries of that table render it
    // again, or the new table joins the play list as its last line; the line is selected.
    void OnTableSaved(const QString& path);

    // The list shown again from the play list; the entry of `keepId` (when it is still there)
    // stays selected, else the first line.
    void RefreshFileList(quint64 keepId = 0);
    // The selected line's entry shows in the effect controls and in the preview.
    void OnFileSelChange();

    // The entry ids of the lines, top to bottom; the selected entry (null: none).
    QList<quint64> LineIds() const;
    CLedFileItem* SelectedEntry() const;
    // Selects the line of an entry (as a click would, with OnFileSelChange).
    void SelectEntry(const CLedFileItem* entry);

    // A filter of "caption|patterns|...||" form as a file dialog takes it; a pattern "*ext"
    // without its dot becomes "*.ext".
    static QString DialogFilter(const QString& filter);
    // Where an editor opens: below the preview window (`window` on the screen, its client
    // rectangle `client` in screen coordinates too, the area `areaHeight` high; a new rich text
    // right at its bottom), or in the middle of `screen` when the window lies near an edge.
    static QPoint EditorPosition(const QRect& window, const QRect& client, int areaHeight,
                                 const QRect& screen, bool newRichText);

protected:
    void BuildControls(QWidget* body) override;

private:
    CLedFileItem* EntryById(quint64 id) const;
    // Appends a new entry for the file (last line); null when the area took none.
    CLedFileItem* AddFileToList(const QString& path, int vAlign = 0);
    // The selected entry and, with "设置以下相同", every entry below it.
    QList<CLedFileItem*> EffectTargets() const;
    // A member of the selected entry, written into every target entry.
    FieldValue<int> EntryValue(int CLedFileItem::*member);
    // With "设置以下相同" on, the selected entry's effect, speed and stay go to every entry below.
    void ApplyToFollowing();
    void MoveSelected(int step);
    bool EditorPos(bool newRichText, QPoint* pos) const;
    // The list, the preview and the other editors follow a change of the play list.
    void ListChanged(quint64 selectId);
    void ShowSelectedLater();
    // A line whose file could not be read is marked, and the selected one is named below the
    // list (a missing file, or one that is no picture, shows black).
    void ShowFileProblems();

    CLedPicObj* m_pPic = nullptr;
    const CLedDialogFactory* m_pFactory = nullptr;

    QPointer<QListWidget> m_listFiles;
    QPointer<QLabel> m_labelProblem;
    QPointer<QToolButton> m_btnDelete;
    QPointer<QToolButton> m_btnUp;
    QPointer<QToolButton> m_btnDown;
};
