#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTextCharFormat>

class QTextDocument;

// The document of the rich-text editor, without widgets: one RTF page file of a picture or
// dynamic area. It owns the text (a QTextDocument an editor shows), its file, loading (RTF is
// read, a word-processor document converted), saving (atomically), the modified state and the
// save that closing makes without asking; each save is announced so the area's play list takes
// the file. Fonts are held in pixels (12 pt is 16 pixels, as the pages are rendered).
//
// A new text gets its file on its first save; a file that failed to load, and a Word document,
// are protected: never written over. A failed save leaves the text and its modified state as
// they were. What the user must read comes out of `report` as the text to show.
class CRichTextDocument : public QObject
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

    explicit CRichTextDocument(QObject* parent = nullptr);
    ~CRichTextDocument() override;

    QTextDocument* Text() const { return m_pText; }

    // The file (made absolute); empty for a new text.
    void SetFilePath(const QString& path);
    QString FilePath() const { return m_strFilePath; }
    QString DefaultName() const { return m_strDefaultName; }
    bool IsModified() const;
    void SetModified(bool modified);
    // The file failed to load or is a Word document: it is never written over.
    bool IsProtected() const { return m_bProtected; }
    void SetProtected(bool on) { m_bProtected = on; }
    // The document replaces its text as a whole (loading, clearing, the default format): the
    // changes it makes meanwhile are no edits of the user's.
    bool IsReplacing() const { return m_bReplacing; }

    // The format of text typed into an empty document: the default face, 16 pixels, red.
    QTextCharFormat DefaultCharFormat() const;
    // Puts the default font and formats on the whole text and starts a fresh undo history,
    // unmodified.
    void ApplyDefaultFormat();
    // An empty text in the default format (announced by `cleared`).
    void Clear();

    // ---- files (each reports its failures)
    // Loads a file by its type: RTF is read, a Word document converted (and the file protected
    // when it is the document's own).
    bool Load(const QString& path);
    // The open command's work: the chosen file's text replaces this one and is to be saved to
    // the document's own file, never to the chosen one.
    bool Open(const QString& path);
    // Writes the text to `path` atomically; on success the path becomes the document's file.
    bool SaveTo(const QString& path);
    // Whether saving needs a name from the user: a new text, or a protected file.
    bool NeedsName() const { return m_strFilePath.isEmpty() || m_bProtected; }
    // The save that closing (and starting a new text) makes without asking: the own file is
    // written whenever it exists, changed or not, and a new own file once the text changed.
    // True when nothing is left unsaved; false after a failed save, or when the text changed
    // and needs a name first (NeedsName).
    bool AutoSave();
    // Where "save as" proposes to save: the file, or the default name in the document folder.
    QString SaveAsProposal() const;
    // Where a new text is proposed to go when closing: the default name in the document folder.
    QString NewTextProposal() const;

    static int DetectDocType(const QString& path);
    // RTF of a document and back; the document is read with the editor's pixel-sized fonts.
    static QByteArray DocumentToRtf(const QTextDocument* doc);
    static bool RtfToDocument(const QByteArray& rtf, QTextDocument* doc);
    // Atomic write; false with the reason in `error`.
    static bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error);
    // Font sizes in points become the pixel sizes they are rendered at (96 dots per inch), and
    // text in the automatic colour becomes red.
    static void PrepareForEditing(QTextDocument* doc);
    // The pixel size of a format (a point size converted; `fallback`'s when it has none).
    static int PixelSizeOf(const QTextCharFormat& f, const QFont& fallback);
    static void SetPixelSize(QTextCharFormat& f, int pixels);

signals:
    // A message for the user.
    void report(const QString& text);
    // The text was replaced by a file's (a view puts its caret at the start and shows it again).
    void loaded();
    // The text was emptied into the default format (a view puts its caret at the start).
    void cleared();
    // The text was saved to `path` (the document's file now).
    void saved(const QString& path);

private:
    bool ReadRtfFile(const QString& path);
    bool LoadRtf(const QByteArray& rtf);
    bool ConvertWordDocument(const QString& path);

    QTextDocument* m_pText;
    QString m_strFilePath;
    QString m_strDefaultName;
    bool m_bProtected = false;
    bool m_bReplacing = false;
};
