#pragma once

#include "pages/LedObjPropertyBaseDlg.h"

#include <QStringList>
#include <functional>

class CLedAviEditDlg;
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

    // How the page asks for files and runs the editor; tests replace them.
    using FilesChooser = std::function<QStringList(QWidget* parent, const QString& filter, bool multiple)>;
    using EditorRunner = std::function<void(CLedAviEditDlg& editor)>;
    static void SetFilesChooser(FilesChooser chooser);
    static void SetEditorRunner(EditorRunner runner);

protected:
    void BuildControls(QWidget* body) override;
    void DoDataExchange(CDataExchange& dx) override;
    EffectMembers AreaEffects() const override;

private:
    void RefreshFileList(quint64 keepId);
    void AddFileToList(const QString& path);
    void SelectRow(int row);
    CLedFileItem* EntryById(quint64 id) const;
    void ShowEntryValues(const CLedFileItem* entry);
    void ShowFrameFigure(const CLedFileItem* entry);
    void MoveSelected(int step);
    void OnSpeedChanged();
    void OnStayChanged();
    void OnEffectChanged();
    void ChangeDone();
    // Writes a changed speed into an animated-text entry's file (only a file that read).
    void WriteSpeedToFile(CLedFileItem* entry, int speed);

    CLedVideoObj* m_pVideo = nullptr;
    QString m_strTotalFrames;
    bool m_bShowing = false; // the page loads its controls: their changes store nothing

    QPointer<QListWidget> m_listFiles;
    QPointer<QPushButton> m_btnOpen;
    QPointer<QPushButton> m_btnNew;
    QPointer<QPushButton> m_btnDelete;
    QPointer<QPushButton> m_btnUp;
    QPointer<QPushButton> m_btnDown;
    QPointer<QLabel> m_labelTotal;
    QPointer<QLabel> m_labelUsed;
    QPointer<QLineEdit> m_editStayTime;
};
