#pragma once

#include "forms/CommandTable.h"
#include "forms/LedDialog.h"
#include "model/RichTextDocument.h"
#include "platform/ColorRef.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>

class CLedAreaObj;
class IRichTextPreview;
class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QToolButton;

// The rich-text editor: a view over one rich-text document (model/RichTextDocument: the RTF
// page file of a picture or dynamic area, its loading and saving). The text is edited on a
// black page exactly as wide as the area's pages, so lines break where they break on the sign,
// and every change makes the area's preview window render the text page by page; the editor
// shows how many pages that gives. Its two toolbars are built from its command table. Fonts are
// held in pixels (12 pt is 16 pixels, as the pages are rendered) and lengths at 15 twips a pixel.
//
// The file is written atomically when the user saves, when a new document is started and when
// the editor closes (Esc and the close box alike). A new text gets its file on its first save;
// a file that failed to load, and a Word document, are never written over. A failed save is
// reported and the editor stays open with the text. Each undo click undoes one step.
class CLedScreenRichEditDlg : public CLedDialog
{
    Q_OBJECT
public:
    CLedScreenRichEditDlg(CLedAreaObj* area, QWidget* parent);
    ~CLedScreenRichEditDlg() override;

    CRichTextDocument& Document() { return m_doc; }
    // The file to edit (made absolute); empty for a new text.
    void SetFilePath(const QString& path) { m_doc.SetFilePath(path); }
    QString GetFilePath() const { return m_doc.FilePath(); }
    // The page size in pixels: the text wraps at its width less the area's border.
    void SetFormatSize(QSize size);
    // Where the dialog opens (screen coordinates); unset: beside its parent.
    void SetPosition(QPoint pos);
    void SetVAlign(int vAlign);
    int GetVAlign() const { return m_nVAlign; }
    // Ends the area preview's live text (the callers call it after the dialog).
    void EndRichPreview();

    QTextEdit* Editor() const { return m_pEdit; }
    QAction* CommandAction(int id) const;
    QLabel* PageCountLabel() const { return m_pPageCount; }
    int PageCount() const { return m_nPageCount; }
    int WrapWidth() const;
    bool IsProtected() const { return m_doc.IsProtected(); }

    // ---- documents
    // Loads a file into the editor by its type: RTF is read, a Word document converted.
    bool LoadDocument(const QString& path) { return m_doc.Load(path); }
    // The open command's work: the chosen file's text replaces the editor's; it is saved to the
    // editor's own file, never to the chosen one.
    bool OpenDocument(const QString& path) { return m_doc.Open(path); }
    // Writes the text to `path` atomically; a failure is reported.
    bool SaveDocument(const QString& path) { return m_doc.SaveTo(path); }
    // Asks for a name (offering the current one) and saves there.
    bool SaveDocumentAs();
    // Saves what closing saves; false keeps the editor open.
    bool SaveOnClose();
    void NewDocument();
    void ClearDocument() { m_doc.Clear(); }
    // Renders the area's preview of the whole text again and shows its page count.
    void RefreshPreview();
    void UpdateToolbars();
    COLORREF CurrentTextColour() const { return m_crTextColor; }
    void SetTextColour(COLORREF colour); // takes it and applies it to the selection
    void SetAutomaticColour();
    void StepLineSpacing(int steps);
    void StepCharSpacing(int steps);
    void ApplyPointSize(int points);

    Q_INVOKABLE void RetranslateUi();

signals:
    void documentSaved(const QString& path);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    QList<ToolCommand> CommandTable();
    void BuildToolbars();
    QList<QToolBar*> Bars() const { return {m_pFileBar, m_pFormatBar}; }
    // The editor's side of the document's default format: the caret at the start, typing in
    // the default format.
    void ApplyDefaultFormat();
    void SetCaption();
    void ShowMessage(const QString& text);
    void ApplyCharFormatChange(const std::function<void(QTextCharFormat&)>& change);
    void ApplyAlignment(Qt::Alignment alignment);
    void ApplyVAlign(int vAlign);
    IRichTextPreview* PreviewWindow() const;
    // The preview after a change at `changedFrom` (0 or less: anywhere).
    void RefreshPreviewFrom(int changedFrom);
    // The document or the editor itself changes the text: no edit of the user's.
    bool Updating() const { return m_bUpdating || m_doc.IsReplacing(); }

    void OnOpen();
    void OnBold();
    void OnItalic();
    void OnUnderline();
    void OnFontDialog();
    void OnTextColour();
    void OnMoreColours();

    CLedAreaObj* m_pArea;
    CRichTextDocument m_doc;
    QTextEdit* m_pEdit = nullptr;
    QSize m_formatSize;
    QPoint m_pos;
    bool m_bPositioned = false;
    int m_nVAlign = 0;
    COLORREF m_crTextColor = 0x0000FF; // red
    int m_nPageCount = 0;
    // The first position the text changed at since the last preview (-1: none seen, 0: all).
    int m_nChangedFrom = -1;
    bool m_bUpdating = false;

    QToolBar* m_pFileBar = nullptr;
    QToolBar* m_pFormatBar = nullptr;
    QFontComboBox* m_pFontBox = nullptr;
    QComboBox* m_pSizeBox = nullptr;
    QSpinBox* m_pLineSpacing = nullptr;
    QSpinBox* m_pCharSpacing = nullptr;
    QToolButton* m_pColourButton = nullptr;
    QAction* m_pAutoColour = nullptr;
    QLabel* m_pPageCount = nullptr;
};
