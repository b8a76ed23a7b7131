#pragma once

#include "forms/CommandTable.h"
#include "forms/LedDialog.h"
#include "model/TableDocument.h"
#include "platform/ColorRef.h"
#include "platform/LogFont.h"
#include "tables/GridCtrl.h"

#include <QString>

class CGridView;
class CLedAreaObj;
class QAction;
class QComboBox;
class QFontComboBox;
class QKeyEvent;
class QLabel;
class QSpinBox;
class QToolBar;
class QToolButton;

// The table editor: a view over one table document (model/TableDocument: the ".grid" file of
// a picture or dynamic area, its saving and the area's play list) in a grid with three
// toolbars (file operations, text format, cell operations) built from its command table. It
// edits texts, fonts, colours, alignment, sizes, rows, columns and merged blocks, opens another
// table file or imports the first sheet of a workbook; every change arms the document's short
// timer that saves the table (atomically) and then tells whoever listens to tableSaved.
//
// A failed save is reported once and automatic saving waits for the next change; closing
// (the close box and Escape alike, Escape first ending an open cell edit) with unsaved changes
// after a failure (or on a file that failed to load, which is never written over) asks whether
// to save under another name, discard the changes or stay.
class CLedScreenGridEditDlg : public CLedDialog
{
    Q_OBJECT
public:
    static constexpr int kSaveDelayMs = CTableDocument::kSaveDelayMs;

    // Answers of the close question (the message service's answer: the index of the choice).
    enum CloseChoice
    {
        kCloseSaveAs,
        kCloseDiscard,
        kCloseCancel,
    };

    CLedScreenGridEditDlg(QWidget* parent, CLedAreaObj* area);
    ~CLedScreenGridEditDlg() override;

    CTableDocument& Document() { return m_doc; }
    // The full path of the edited file (made absolute).
    void SetFilePath(const QString& path) { m_doc.SetFilePath(path); }
    QString GetFilePath() const { return m_doc.FilePath(); }
    // Where the dialog opens (screen coordinates); unset: beside its parent.
    void SetPosition(int x, int y);

    CGridCtrl& Grid() { return m_doc.Grid(); }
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
    void MarkModified() { m_doc.MarkModified(); }
    bool IsSaveFailed() const { return m_doc.IsSaveFailed(); }
    // What the save timer runs (the document's automatic save).
    void AutoSave() { m_doc.AutoSave(); }
    bool IsSavePending() const { return m_doc.IsSavePending(); }
    void OnTableProperties();
    void OnFontDialog();
    // What closing asks of the table (the close box, Escape, OK): ends a cell edit, saves or asks;
    // false when the editor stays open.
    bool CanClose();

    // The preview pages of the play-list entry of this file; -1 without one.
    int PageCount() const { return m_doc.PageCount(); }
    void UpdatePageCount();
    void UpdateToolbars();

    // The command texts: "tool-tip\ncaption" (the language switch calls it).
    Q_INVOKABLE void RetranslateUi();

signals:
    void tableSaved(const QString& path);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<ToolCommand> CommandTable();
    void BuildToolbars();
    void SetCaption(const QString& path);
    void AfterCommand(bool changed);
    void ShowMessage(const QString& text);
    LOGFONTW FocusFont() const;
    void ApplyColourMenu();
    QList<QToolBar*> Bars() const { return {m_pFileBar, m_pFormatBar, m_pCellBar}; }

    void OnOpen();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnTextColour();

    CTableDocument m_doc;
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
    COLORREF m_crCurrentText = RGB(255, 0, 0);
    QString m_strCaptionPath; // the path the caption shows
    int m_nPosX = 0;
    int m_nPosY = 0;
    bool m_bPositioned = false;
    bool m_bUpdatingBoxes = false;
};
