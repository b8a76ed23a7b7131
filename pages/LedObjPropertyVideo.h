#pragma once

#include "pages/LedObjPropertyBaseDlg.h"

#include <QStringList>
#include <functional>

class CLedDialogFactory;
class CLedFileItem;
class CLedVideoObj;
class QListWidget;
class QPushButton;

// The page of an animation area: its play list of GIF and animated-text files (oldest first),
// with "打开" to add files, "动画" to write a new animated text, delete, move up and down, and the
// speed and stay time of the selected entry with its frame count and card memory. A double click
// on an entry opens its editor. Rows name their entries by id, so an edit of the list can never
// make a row point at another entry; every action that changes the list or an entry's frames
// stops the area's play first and starts it again after.
class CLedObjPropertyVideo : public CLedObjPropertyBaseDlg
{
    Q_OBJECT
public:
    explicit CLedObjPropertyVideo(QWidget* parent = nullptr);

    void SetObject(CObjHolder* object) override;
    void ObjectDestroyed(CObjHolder* object) override;
    void ExchangeObject(bool save) override;
    void EditContent() override;

    // Page commands (the buttons and the list's double click).
    void OnOpenAnimation();
    void OnNewAnimation();
    void EditSelectedFile();
    void OnDeleteFile();
    void OnMoveFileUp();
    void OnMoveFileDown();
    void OnFileSelChange();

    // The entry of the selected row, or null.
    CLedFileItem* SelectedEntry() const;
    // The frame figure "%d ( %dK )" of frames of an area of width x height.
    static QString FrameFigure(int frames, int width, int height, int cardModel, int colorType);

    // Where the animated-text editor comes from (none: "动画" and editing a text open nothing).
    void SetDialogFactory(const CLedDialogFactory* factory) { m_pFactory = factory; }

    // How the page asks for files; tests replace it.
    using FilesChooser = std::function<QStringList(QWidget* parent, const QString& filter, bool multiple)>;
    static void SetFilesChooser(FilesChooser chooser);

protected:
    void BuildControls(QWidget* body) override;

private:
    void RefreshFileList(quint64 keepId);
    void AddFileToList(const QString& path);
    void SelectRow(int row);
    CLedFileItem* EntryById(quint64 id) const;
    void ShowEntryValues();
    void ShowFrameFigure(const CLedFileItem* entry);
    void MoveSelected(int step);
    void ChangeDone();
    // Runs the animated-text editor on `path` (a new file, or one to edit); true when it was
    // available. `path` is then the file it saved to.
    bool RunEditor(QString& path, bool newFile);
    // Writes a changed speed into an animated-text entry's file (only a file that read).
    void WriteSpeedToFile(CLedFileItem* entry, int speed);

    CLedVideoObj* m_pVideo = nullptr;
    const CLedDialogFactory* m_pFactory = nullptr;

    QPointer<QListWidget> m_listFiles;
    QPointer<QLabel> m_labelTotal;
    QPointer<QLabel> m_labelUsed;
};
