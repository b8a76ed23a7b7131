#pragma once

#include "forms/LedDialog.h"
#include "platform/ColorRef.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>

class CLedAreaObj;
class CLedPicScreen;
class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QToolBar;
class QToolButton;

// The rich-text editor: one RTF page file of a picture or dynamic area. The text is edited on a
// black page exactly as wide as the area's pages, so lines break where they break on the sign,
// and every change makes the area's preview window render the text page by page; the editor
// shows how many pages that gives. Fonts are held in pixels (12 pt is 16 pixels, as the pages
// are rendered) and lengths at 15 twips a pixel.
//
// The file is written atomically when the user saves, when a new document is started and when
// the editor closes (Esc and the close box alike). A new text gets its file on its first save;
// a file that failed to load, and a Word document, are never written over. A failed save is
// reported and the editor stays open with the text.
class CLedScreenRichEditDlg : public CLedDialog
{
    Q_OBJECT
public:
    // What a file's first bytes say it is.
    enum DocType
    {
        kDocNone = -1,     // missing or unreadable
        kDocSignature = 0, // DB A5 2D 00
        kDocWord = 2,      // a word-processor document (compound or zip file, or an empty .doc/.docx)
        kDocRtf = 4,
        kDocText = 5,
        kDocProgram = 8, // "MZ"
    };
    using MessageSink = std::function<void(QWidget* parent, const QString& text)>;
    // A file dialog: `save` for a file to write; returns the chosen path, empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& title,
                                              const QString& filter, const QString& start)>;

    CLedScreenRichEditDlg(CLedAreaObj* area, QWidget* parent);
    ~CLedScreenRichEditDlg() override;

    // The file to edit (made absolute); empty for a new text.
    void SetFilePath(const QString& path);
    QString GetFilePath() const { return m_strFilePath; }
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
    bool IsProtected() const { return m_bProtected; }

    // ---- documents
    // Loads a file into the editor by its type: RTF is read, a Word document converted.
    bool LoadDocument(const QString& path);
    // The open command's work: the chosen file's text replaces the editor's; it is saved to the
    // editor's own file, never to the chosen one.
    bool OpenDocument(const QString& path);
    // Writes the text to `path` atomically; a failure is reported.
    bool SaveDocument(const QString& path);
    // Asks for a name (offering the current one) and saves there.
    bool SaveDocumentAs();
    // Saves what closing saves; false keeps the editor open.
    bool SaveOnClose();
    void NewDocument();
    void ClearDocument();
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

    static int DetectDocType(const QString& path);
    // RTF of a document and back; the document is read with the editor's pixel-sized fonts.
    static QByteArray DocumentToRtf(const QTextDocument* doc);
    static bool RtfToDocument(const QByteArray& rtf, QTextDocument* doc);
    // Atomic write; false with the reason in `error`.
    static bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error);
    // Font sizes in points become the pixel sizes they are rendered at (96 dots per inch), and
    // text in the automatic colour becomes red.
    static void PrepareForEditing(QTextDocument* doc);

    static void SetMessageSink(MessageSink sink);
    static void SetFileChooser(FileChooser chooser);

signals:
    void documentSaved(const QString& path);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    QAction* AddCommand(QToolBar* bar, int id, const char* theme, void (CLedScreenRichEditDlg::*slot)());
    void BuildToolbars();
    void ApplyDefaultFormat();
    void SetCaption();
    void ShowMessage(const QString& text);
    bool ReadRtfFile(const QString& path);
    bool LoadRtf(const QByteArray& rtf);
    bool ConvertWordDocument(const QString& path);
    void ApplyCharFormatChange(const std::function<void(QTextCharFormat&)>& change);
    void ApplyAlignment(Qt::Alignment alignment);
    void ApplyVAlign(int vAlign);
    CLedPicScreen* PreviewWindow() const;
    // The preview after a change at `changedFrom` (0 or less: anywhere).
    void RefreshPreviewFrom(int changedFrom);

    void OnNew();
    void OnOpen();
    void OnSave();
    void OnBold();
    void OnItalic();
    void OnUnderline();
    void OnFontDialog();
    void OnTextColour();
    void OnMoreColours();

    CLedAreaObj* m_pArea;
    QTextEdit* m_pEdit = nullptr;
    QString m_strFilePath;
    QString m_strDefaultName;
    QSize m_formatSize;
    QPoint m_pos;
    bool m_bPositioned = false;
    int m_nVAlign = 0;
    COLORREF m_crTextColor = 0x0000FF; // red
    int m_nPageCount = 0;
    // The first position the text changed at since the last preview (-1: none seen, 0: all).
    int m_nChangedFrom = -1;
    // The file at m_strFilePath failed to load or is a Word document: it is never written over.
    bool m_bProtected = false;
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
