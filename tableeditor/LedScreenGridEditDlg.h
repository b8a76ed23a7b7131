#pragma once

#include "forms/LedDialog.h"
#include "platform/ColorRef.h"
#include "platform/LogFont.h"
#include "tables/GridCtrl.h"

#include <QString>
#include <functional>
#include <memory>

class CGridView;
class CLedAreaObj;
class CLedFileItem;
class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;
class QTimer;
class QToolBar;
class QToolButton;

// The table editor: one table file (".grid") of a picture or dynamic area in a grid with
// three toolbars (file operations, text format, cell operations). It edits texts, fonts,
// colours, alignment, sizes, rows, columns and merged blocks, opens another table file or
// imports the first sheet of a workbook, and keeps the file up to date: every change arms a
// short timer that saves the table (atomically) and then tells whoever listens to
// tableSaved, so the play list renders the table again.
//
// A failed save is reported once and automatic saving waits for the next change; closing
// with unsaved changes after a failure (or on a file that failed to load, which is never
// written over) asks whether to save under another name, discard the changes or stay.
class CLedScreenGridEditDlg : public CLedDialog
{
    Q_OBJECT
public:
    static constexpr int kSaveDelayMs = 300;

    // Answers of the close question.
    enum CloseChoice
    {
        kCloseSaveAs,
        kCloseDiscard,
        kCloseCancel,
    };
    using MessageSink = std::function<void(QWidget* parent, const QString& text)>;
    // A file dialog: `save` for a file to write; returns the chosen path, empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& title,
                                              const QString& filter, const QString& start)>;
    using CloseQuestion = std::function<int(QWidget* parent, const QString& text)>;

    CLedScreenGridEditDlg(QWidget* parent, CLedAreaObj* area);
    ~CLedScreenGridEditDlg() override;

    // The full path of the edited file (made absolute).
    void SetFilePath(const QString& path);
    QString GetFilePath() const { return m_strFilePath; }
    // Where the dialog opens (screen coordinates); unset: beside its parent.
    void SetPosition(int x, int y);

    CGridCtrl& Grid() { return m_grid; }
    CGridView* GridView() const { return m_pView; }
    // The command of an id (32925, 4432, ...), for menus and tests.
    QAction* CommandAction(int id) const;
    QFontComboBox* FontNameBox() const { return m_pFontBox; }
    QComboBox* FontSizeBox() const { return m_pSizeBox; }
    QSpinBox* WidthBox() const { return m_pWidthBox; }
    QSpinBox* HeightBox() const { return m_pHeightBox; }
    QLabel* PageCountLabel() const { return m_pPageCount; }
    COLORREF CurrentTextColour() const { return m_crCurrentText; }
    void SetCurrentTextColour(COLORREF colour);

    // ---- commands (each marks the table modified when it changed it)
    void NewTable();
    // A table file, a workbook, or a refusal, by the file's kind.
    bool OpenFile(const QString& path);
    bool LoadFile(const QString& path);
    bool ImportWorkbook(const QString& path);
    // Save (32928): to the file, or under a new name when it cannot be written.
    bool Save();
    // Save under `path`; an empty path asks for one.
    bool SaveAs(const QString& path = QString());
    // Saves now when the table is modified; true when nothing is left unsaved.
    bool SaveModified();
    void MarkModified();
    bool IsSaveFailed() const { return m_bSaveFailed; }
    // What the save timer runs: saves a modified table unless a failed save or a protected
    // file holds it back.
    void AutoSave();
    bool IsSavePending() const;
    void OnTableProperties();
    void OnFontDialog();

    // The preview pages of the play-list entry of this file; -1 without one.
    int PageCount() const;
    void UpdatePageCount();
    void UpdateToolbars();

    // The command texts: "tool-tip\ncaption" (the language switch calls it).
    Q_INVOKABLE void RetranslateUi();

    // A new table file in the program's document folder: "表格N.grid", N the first free number.
    static QString NewTablePath();
    // Brings an area's play list in step with a table just saved: entries of `previous` or
    // `saved` take the saved file and render it again; a picture area without one gets a new
    // entry. Returns the first such entry (null when there is none).
    static CLedFileItem* UpdatePlayList(CLedAreaObj& area, const QString& previous, const QString& saved);
    static CLedFileItem* FindEntry(const CLedAreaObj& area, const QString& path);

    // Where messages, file dialogs and the close question go (tests answer them).
    static void SetMessageSink(MessageSink sink);
    static void SetFileChooser(FileChooser chooser);
    static void SetCloseQuestion(CloseQuestion question);

signals:
    void tableSaved(const QString& path);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void BuildToolbars();
    QAction* AddCommand(QToolBar* bar, int id, const char* theme, void (CLedScreenGridEditDlg::*slot)());
    void SetCaption(const QString& path, bool setPath);
    void AfterCommand(bool changed);
    bool SaveTo(const QString& path, bool automatic);
    bool CanWriteFile() const;
    bool TryClose();
    void ShowMessage(const QString& text);
    LOGFONTW FocusFont() const;
    void ApplyColourMenu();

    void OnNewTable();
    void OnOpen();
    void OnSave();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnBold();
    void OnItalic();
    void OnUnderline();
    void OnAlignLeft();
    void OnAlignCenter();
    void OnAlignRight();
    void OnTextColour();
    void OnAddRow();
    void OnAddColumn();
    void OnDeleteRow();
    void OnDeleteColumn();
    void OnMerge();
    void OnSplit();

    CGridCtrl m_grid;
    CGridView* m_pView = nullptr;
    CLedAreaObj* m_pAreaObj;
    QToolBar* m_pFileBar = nullptr;
    QToolBar* m_pFormatBar = nullptr;
    QToolBar* m_pCellBar = nullptr;
    QFontComboBox* m_pFontBox = nullptr;
    QComboBox* m_pSizeBox = nullptr;
    QSpinBox* m_pWidthBox = nullptr;
    QSpinBox* m_pHeightBox = nullptr;
    QToolButton* m_pColourButton = nullptr;
    QLabel* m_pPageCount = nullptr;
    QTimer* m_pSaveTimer = nullptr;
    COLORREF m_crCurrentText = RGB(255, 0, 0);
    QString m_strDefaultName;
    QString m_strFilePath;
    QString m_strCaptionPath; // the path the caption shows
    LOGFONTW m_lfDefault;
    int m_nPosX = 0;
    int m_nPosY = 0;
    bool m_bPositioned = false;
    // The file failed to load: it is never written over (saving asks for another name).
    bool m_bProtected = false;
    // The last save failed: automatic saving waits for the next change.
    bool m_bSaveFailed = false;
    // A failed automatic save was reported; no more reports until a save succeeds.
    bool m_bFailureReported = false;
    bool m_bUpdatingBoxes = false;
};
