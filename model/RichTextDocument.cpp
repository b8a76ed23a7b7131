/*
 * Loads a rich text from RTF or a converted word-processor file, holds it in a QTextDocument and
 * writes it back as RTF. Load picks the way in by the file's first bytes, and both ways meet in
 * LoadRtf, which replaces the text in one go. Three pieces of state steer saving: the file path,
 * the protected flag and the QTextDocument's own modified flag. Loading never changes the path, so
 * SetFilePath must come before Load for a Word document to be recognised as the own file; SaveTo
 * moves the path after a successful write. Failures go out through report.
 */
#include "model/RichTextDocument.h"

#include "model/ModelGlobals.h"
#include "platform/ColorRef.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "platform/TextIds.h"
#include "platform/WaitCursor.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/Scrivane.h"
#include "richtext/WordDocConverter.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int kDefaultPixelSize = 16;   // 12 points, 240 twips
constexpr int kDefaultLineSpacing = 12; // 180 twips
constexpr COLORREF kRed = 0x0000FF;

// Sets a flag while it lives.
class Replacing
{
public:
    explicit Replacing(bool& flag) : m_flag(flag) { m_flag = true; }
    // The flag is set to false, not back to its earlier value, so two guards on one flag must not
    // overlap: the inner one would end the outer one's effect.
    ~Replacing() { m_flag = false; }
    Replacing(const Replacing&) = delete;
    Replacing& operator=(const Replacing&) = delete;

private:
    bool& m_flag;
};

} // namespace

// The text is a child of this object, so Qt deletes it and the destructor has nothing to do.
CRichTextDocument::CRichTextDocument(QObject* parent) : QObject(parent), m_pText(new QTextDocument(this))
{
    m_pText->setDocumentMargin(0);
    m_strDefaultName = LoadStr(TextId::kRichDefaultName);
}

CRichTextDocument::~CRichTextDocument() = default;

void CRichTextDocument::SetFilePath(const QString& path)
{
    // Load and SaveTo compare paths as strings, which needs the absolute form here. An empty path
    // stays empty because NeedsName tests for that.
    m_strFilePath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

bool CRichTextDocument::IsModified() const
{
    return m_pText->isModified();
}

void CRichTextDocument::SetModified(bool modified)
{
    m_pText->setModified(modified);
}

// ---- formats

void CRichTextDocument::SetPixelSize(QTextCharFormat& f, int pixels)
{
    f.setProperty(QTextFormat::FontPixelSize, pixels);
}

// A pixel size wins over a point size, and the fallback font comes last. Points become pixels by
// 4/3: 10.5 points give 14 pixels.
int CRichTextDocument::PixelSizeOf(const QTextCharFormat& f, const QFont& fallback)
{
    if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        return f.intProperty(QTextFormat::FontPixelSize);
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return qRound(f.fontPointSize() * 4 / 3);
    return fallback.pixelSize() > 0 ? fallback.pixelSize() : qRound(fallback.pointSizeF() * 4 / 3);
}

QTextCharFormat CRichTextDocument::DefaultCharFormat() const
{
    const QFont font(LoadStr(TextId::kTableFontFace));
    QTextCharFormat cf;
    cf.setFontFamilies({font.family()});
    SetPixelSize(cf, kDefaultPixelSize);
    cf.setForeground(ColorRefToQColor(kRed));
    return cf;
}

void CRichTextDocument::ApplyDefaultFormat()
{
    const Replacing replacing(m_bReplacing);
    QFont font(LoadStr(TextId::kTableFontFace));
    font.setPixelSize(kDefaultPixelSize);
    m_pText->setDefaultFont(font);
    const QTextCharFormat cf = DefaultCharFormat();
    QTextCursor cursor(m_pText);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(cf);
    QTextBlockFormat bf;
    bf.setLineHeight(kDefaultLineSpacing, QTextBlockFormat::MinimumHeight);
    bf.setTabPositions({});
    cursor.mergeBlockFormat(bf);
    // The merge above reaches existing characters; this format is what text typed into an empty
    // paragraph starts with.
    cursor.setBlockCharFormat(cf);
    // The formatting steps above are edits themselves, so the undo history and the modified flag
    // are reset after them.
    m_pText->clearUndoRedoStacks();
    m_pText->setModified(false);
}

void CRichTextDocument::Clear()
{
    {
        // This scope ends before ApplyDefaultFormat, which sets and clears the same flag with its
        // own guard.
        const Replacing replacing(m_bReplacing);
        m_pText->clear();
    }
    ApplyDefaultFormat();
    emit cleared();
}

void CRichTextDocument::PrepareForEditing(QTextDocument* doc)
{
    QFont font = doc->defaultFont();
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * 4 / 3)));
    doc->setDefaultFont(font);
    QTextCursor cursor(doc);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat f = fragment.charFormat();
            const bool automatic = !f.hasProperty(QTextFormat::ForegroundBrush);
            // A fragment is left alone when it has no point size and has a colour of its own.
            if (!f.hasProperty(QTextFormat::FontPointSize) && !automatic)
                continue;
            if (f.hasProperty(QTextFormat::FontPointSize)) {
                const int pixels = PixelSizeOf(f, font);
                f.clearProperty(QTextFormat::FontPointSize);
                SetPixelSize(f, pixels);
            }
            if (automatic)
                f.setForeground(ColorRefToQColor(RTF_AUTOMATIC_TEXT_COLOUR)); // as the pages draw it
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // The whole format is set, not merged: a merge adds properties but cannot take the
            // point size away.
            cursor.setCharFormat(f);
        }
        // An empty paragraph has no fragments, so its size is found in the block's character
        // format alone.
        QTextCharFormat bcf = block.charFormat();
        if (bcf.hasProperty(QTextFormat::FontPointSize)) {
            const int pixels = PixelSizeOf(bcf, font);
            bcf.clearProperty(QTextFormat::FontPointSize);
            SetPixelSize(bcf, pixels);
            cursor.setPosition(block.position());
            cursor.setBlockCharFormat(bcf);
        }
    }
}

// ---- files

int CRichTextDocument::DetectDocType(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return kDocNone;
    QByteArray head = file.read(8);
    // An empty file has no bytes to judge, so its suffix decides. An empty .rtf counts as RTF and
    // loads as a blank text in the default format.
    if (head.isEmpty()) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == u"doc" || suffix == u"docx")
            return kDocWord;
        return suffix == u"rtf" ? kDocRtf : kDocText;
    }
    // Short files are filled up to eight bytes, so the full-length comparison below works on equal
    // sizes. A two-byte "MZ" file gets six zeros and still counts as a program.
    head.append(QByteArray(8 - head.size(), '\0'));
    if (head.startsWith("{\\rtf"))
        return kDocRtf;
    // The length is given because the literal ends in a zero byte of its own, where a plain C
    // string would stop.
    if (head.startsWith(QByteArray("\xDB\xA5\x2D\x00", 4)))
        return kDocSignature;
    if (head.startsWith("MZ"))
        return kDocProgram;
    // Word 97 compound files and the zip container of newer documents go to the converter.
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) || head.startsWith("PK\x03\x04"))
        return kDocWord;
    return kDocText;
}

QByteArray CRichTextDocument::DocumentToRtf(const QTextDocument* doc)
{
    RtfWriter writer;
    return writer.write(doc);
}

// On false the target may be partly filled, so a caller that must keep its text tries the RTF on
// another document first, as LoadRtf does.
bool CRichTextDocument::RtfToDocument(const QByteArray& rtf, QTextDocument* doc)
{
    RtfReader reader;
    if (!reader.read(rtf, doc))
        return false;
    PrepareForEditing(doc);
    return true;
}

bool CRichTextDocument::WriteFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    // A new text's folder (the data folder's Document) may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit. A failed open, a short
    // write or a failed commit ends here with the old file intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool CRichTextDocument::ReadRtfFile(const QString& path)
{
    QFile file(path);
    QByteArray rtf;
    // readAll gives back whatever it got without signalling failure, so the file's error state is
    // checked after it within the same condition.
    if (!file.open(QIODevice::ReadOnly) || (rtf = file.readAll(), file.error() != QFileDevice::NoError)) {
        emit report(FormatText(LoadStr(TextId::kRichLoadFailed), {path, file.errorString()}));
        return false;
    }
    if (!LoadRtf(rtf)) {
        emit report(FormatText(LoadStr(TextId::kRichLoadFailed), {path, LoadStr(TextId::kRichNotRtf)}));
        return false;
    }
    m_pText->setModified(false);
    return true;
}

bool CRichTextDocument::LoadRtf(const QByteArray& rtf)
{
    // Checked on a document of its own first: damaged input leaves the text as it was.
    if (rtf.isEmpty()) {
        Clear();
        return true;
    }
    QTextDocument check;
    if (!RtfReader().read(rtf, &check))
        return false;
    bool read = false;
    {
        const Replacing replacing(m_bReplacing);
        read = RtfToDocument(rtf, m_pText);
        m_pText->setDocumentMargin(0);
    }
    if (!read) {
        // The old text is already gone if the second read fails, so a blank default text replaces
        // a half-read one.
        Clear();
        return false;
    }
    // Undo must not lead back into the text that was there before the load.
    m_pText->clearUndoRedoStacks();
    emit loaded();
    return true;
}

bool CRichTextDocument::ConvertWordDocument(const QString& path)
{
    if (WordDocConverter::program().isEmpty()) {
        emit report(LoadStr(TextId::kRichConverterMissing));
        return false;
    }
    // The converter writes into a private temporary folder: nothing lands beside the document.
    QByteArray rtf;
    int32_t result = 0;
    {
        // The scope ends the wait cursor before a failure is reported, so a message shown by the
        // receiver does not appear under it.
        const CWaitCursor wait;
        result = WordDocConverter::ConvertWordDocToRtf(path, &rtf);
    }
    // A failed conversion skips LoadRtf, which keeps the current text.
    if (result != 0 || !LoadRtf(rtf)) {
        emit report(FormatText(LoadStr(TextId::kRichConvertFailed), {path}));
        return false;
    }
    m_pText->setModified(true); // the converted text is saved to the document's own file
    return true;
}

bool CRichTextDocument::Load(const QString& path)
{
    switch (DetectDocType(path)) {
    case kDocRtf: return ReadRtfFile(path);
    case kDocWord:
        if (!ConvertWordDocument(path))
            return false;
        // The converted text is saved to a file of its own, never over the document.
        if (QFileInfo(path).absoluteFilePath() == m_strFilePath)
            m_bProtected = true;
        return true;
    case kDocNone:
        emit report(FormatText(LoadStr(TextId::kRichLoadFailed), {path, LoadStr(TextId::kRichUnreadable)}));
        return false;
    // Plain text, programs and the signature type are all refused as not being RTF, and the
    // current text stays.
    default:
        emit report(FormatText(LoadStr(TextId::kRichLoadFailed), {path, LoadStr(TextId::kRichNotRtf)}));
        return false;
    }
}

// Reading RTF leaves the text unmodified, so the flag is set after Load; without it AutoSave would
// see no change to keep.
bool CRichTextDocument::Open(const QString& path)
{
    if (path.isEmpty() || !Load(path))
        return false;
    // The text came from another file: it is saved to the document's own one.
    m_pText->setModified(true);
    return true;
}

bool CRichTextDocument::SaveTo(const QString& path)
{
    QString error;
    bool written = false;
    {
        const CWaitCursor wait;
        const QByteArray rtf = DocumentToRtf(m_pText);
        written = WriteFileAtomically(path, rtf, &error);
    }
    if (!written) {
        // The atomic write left whatever was at the path as it was; the text stays here.
        emit report(FormatText(LoadStr(TextId::kRichSaveFailed), {path, error}));
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Protection belongs to the old file and ends when the text moves to another path; the
    // comparison must therefore come before the path is replaced.
    if (absolute != m_strFilePath)
        m_bProtected = false;
    m_strFilePath = absolute;
    m_pText->setModified(false);
    // Announced last, so receivers already find the new path and an unmodified text.
    emit saved(m_strFilePath);
    return true;
}

// With an own path and no changes, an existing file is written again and announced through saved,
// while a missing one is not created and the result is true. Without a usable path nothing is
// written, and the result is true just when there are no changes.
bool CRichTextDocument::AutoSave()
{
    const bool modified = m_pText->isModified();
    if (NeedsName())
        return !modified;
    // The own file is written whenever it exists, changed or not, and a new one once it has text.
    if (!modified && !QFileInfo::exists(m_strFilePath))
        return true;
    return SaveTo(m_strFilePath);
}

QString CRichTextDocument::SaveAsProposal() const
{
    if (!m_bProtected && !m_strFilePath.isEmpty())
        return m_strFilePath;
    QString name = m_strDefaultName;
    // The name is cut at the first blank or character of this set: "Page #1" is cut at index 4 and
    // proposed as "Page.rtf".
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]")));
    if (cut >= 0)
        name.truncate(cut);
    return QDir(DocumentDir()).filePath(name + QStringLiteral(".rtf"));
}

// Takes the default name whole, without the cut made in SaveAsProposal, and ignores the current
// path and protection.
QString CRichTextDocument::NewTextProposal() const
{
    return QDir(DocumentDir()).filePath(m_strDefaultName + QStringLiteral(".rtf"));
}
