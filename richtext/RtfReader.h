#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QtGlobal>

#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

class QTextDocument;
class QTextTable;

// Reads RTF into a QTextDocument: text in the document's and each font's code page, \uN
// with its fallback skip, the font and colour tables, character and paragraph properties,
// tables with their cell edges, borders and merges, and pictures (PNG, JPEG and
// device-independent bitmaps, WMF, and EMF where a converter is installed; other
// metafiles become an empty box of their size). Unknown
// {\* } destinations are skipped. Lengths in twips become pixels at 15 twips per pixel;
// font sizes stay in points.
//
// Damaged input (not RTF, nested too deeply, too long, a picture or a structure beyond the
// limits) fails the read; the document is then left empty. Input cut short (groups left open)
// keeps what was read before the cut, as if the missing braces followed; only when that is
// nothing readable does the read fail as truncated. One reader reads one
// document at a time; separate readers may run on separate threads.
class RtfReader
{
public:
    struct Limits
    {
        int maxDepth = 200;                         // group nesting
        qint64 maxLength = 32 * 1024 * 1024;        // bytes of RTF
        int maxPictureSide = 16384;                 // pixels, decoded or displayed
        qint64 maxPicturePixels = 40 * 1000 * 1000; // one decoded picture
        qint64 maxTotalPicturePixels = 120 * 1000 * 1000;
        qint64 maxPictureBytes = 16 * 1024 * 1024; // data of one picture
        // EMF pictures converted by the office suite, all in one run when the read ends; those
        // beyond stay empty boxes of their declared size.
        int maxConvertedPictures = 16;
        int maxParagraphs = 1000 * 1000;
        int maxTableCells = 200 * 1000;
        int maxColumns = 64;
        // Longer tables are kept as consecutive tables of this many rows: the document's
        // table operations slow down with the square of the rows.
        int maxRowsPerTable = 200;
    };

    enum class Error
    {
        None,
        NotRtf,
        TooLong,
        TooDeep,
        Truncated,
        BadBinary,
        PictureTooLarge,
        TooManyParagraphs,
        TooManyCells,
    };

    RtfReader() = default;
    explicit RtfReader(const Limits& limits) : m_limits(limits) {}

    // Replaces the content of doc with the RTF. Returns false for damaged input, which
    // leaves doc empty.
    bool read(const QByteArray& rtf, QTextDocument* doc);

    Error error() const { return m_error; }
    QString errorString() const;
    const Limits& limits() const { return m_limits; }

    // True when the data starts like RTF ("{\rtf", after blanks).
    static bool looksLikeRtf(const QByteArray& data);

private:
    enum class Dest
    {
        Text,
        Skip,
        FontTable,
        ColorTable,
        Picture,
    };

    struct CharState
    {
        int font = -1;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        int fg = 0;
        int bg = 0;
        int spacingTw = 0;
        int vAlign = 0; // 0 normal, 1 superscript, 2 subscript
    };

    struct ParaState
    {
        int align = 0; // 0 left, 1 centre, 2 right, 3 justified
        int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0, slmult = 0;
        bool inTable = false;
    };

    struct Group
    {
        Dest dest = Dest::Text;
        Dest resume = Dest::Text; // where a {\*\ud } inside {\upr } goes
        CharState chr;
        ParaState para;
        int uc = 1;
        bool fontEntry = false; // a {\fN ...} entry group of the font table
    };

    struct Font
    {
        QString name;
        int codePage = 1252;
    };

    struct Border
    {
        int widthTw = 0;
        bool on = false;
        int color = 0;
    };

    struct CellDef
    {
        int edge = 0;
        Border sides[4]; // left, top, right, bottom
        bool vFirst = false, vMerge = false, hFirst = false, hMerge = false;
    };

    struct RowDef
    {
        std::vector<CellDef> cells;
        int left = 0;
        int gaph = 0;
        int pad[4] = {0, 0, 0, 0}; // left, top, right, bottom, twips
        bool padSet[4] = {false, false, false, false};
    };

    enum class Blip
    {
        None,
        Png,
        Jpeg,
        Dib,
        Wmf,
        Emf,
        Box,
    };

    struct Picture
    {
        Blip blip = Blip::None;
        bool metafile = false;
        qint64 picw = 0, pich = 0, goalw = 0, goalh = 0;
        qint64 scalex = 100, scaley = 100;
        QByteArray data;
        int nibble = -1;
    };

    // A control word as read: its letters, and its parameter when it has one.
    struct Word
    {
        std::string_view name;
        bool hasParam = false;
        int param = 0;
    };
    // What a control word of the text destination does; the tables hold one per word.
    using WordHandler = void (*)(RtfReader& reader, Group& group, const Word& word);
    using WordTable = std::unordered_map<std::string_view, WordHandler>;
    // All words of the text destination, joined once from the concerns' tables below.
    static const WordTable& textWords();
    static void addDestinationWords(WordTable& table); // RtfReaderDestinations.cpp
    static void addDocumentWords(WordTable& table);    // RtfReaderWords.cpp
    static void addParagraphWords(WordTable& table);   // RtfReaderWords.cpp
    static void addTableWords(WordTable& table);       // RtfReaderTables.cpp

    // tokens
    bool parse(const QByteArray& rtf);
    // Closes the groups that input cut short leaves open; false when nothing readable came.
    bool finishTruncated();
    void controlWord(std::string_view word, bool hasParam, int param);
    // Applies a character-formatting word to `chr`; false when the word is not one.
    static bool applyCharacterWord(CharState& chr, std::string_view w, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    void openGroup();
    void closeGroup();
    bool fail(Error error);

    // text
    void flushText();
    void insertText(const QString& text);
    void insertChar(char16_t c);
    int currentCodePage() const;
    const QTextCharFormat& charFormat();
    QTextBlockFormat blockFormat() const;

    // structure
    void beginContent();
    // Starts the paragraph a \par left pending; false when that passes the paragraph limit.
    bool insertPendingParagraph();
    // The current paragraph properties on the block at the cursor (and the character
    // properties on a still empty block).
    void applyParagraphFormat();
    void paragraph();
    void startRow();
    void cell();
    void endRow();
    void leaveTable();
    void applyRowDef();
    void moveToPendingCell();

    // tables of the header
    void fontTableWord(std::string_view word, bool hasParam, int param);
    void colorTableWord(std::string_view word, int param);
    void finishFontEntry();
    void colorTableText(char c);

    // pictures
    void pictureWord(std::string_view word, bool hasParam, int param);
    void pictureData(char c);
    void finishPicture();
    QImage decodePicture(const QByteArray& data, bool* tooLarge);
    // Inserts the picture at the cursor; returns the name of its resource.
    QString insertPicture(const QImage& image, qreal width, qreal height);
    // Converts the EMF pictures the read left as empty boxes, in one run of the converter,
    // and puts each picture converted in its box. False when that passes the picture limits.
    bool convertPendingEmfs();

    Group& top() { return m_stack.back(); }
    const Group& top() const { return m_stack.back(); }

    Limits m_limits;
    Error m_error = Error::None;

    // per read
    QTextDocument* m_doc = nullptr;
    QTextCursor m_cur;
    std::vector<Group> m_stack;
    bool m_star = false;
    int m_ucSkip = 0;
    int m_docCodePage = 1252;
    int m_deff = 0;
    std::map<int, Font> m_fonts;
    std::vector<QColor> m_colors;
    bool m_colorSet = false;
    int m_red = 0, m_green = 0, m_blue = 0;
    int m_fontNumber = -1;
    int m_fontCharset = 1;
    int m_fontCpg = 0;
    QByteArray m_fontBytes;
    QString m_fontName;
    bool m_fontOpen = false;
    QByteArray m_bytes;
    QTextCharFormat m_charFormat;
    bool m_charDirty = true;
    bool m_pendingPar = false;
    int m_paragraphs = 0;
    int m_cells = 0;
    qint64 m_picturePixels = 0;
    Picture m_pict;
    struct PendingEmf
    {
        QString name; // the resource of its box
        QByteArray data;
        qint64 countedPixels = 0; // what the box counted toward the picture limit
    };
    std::vector<PendingEmf> m_pendingEmfs;

    QTextTable* m_table = nullptr;
    int m_row = -1;
    int m_cellIndex = 0;
    bool m_inRow = false;
    bool m_cellPending = false;
    RowDef m_rowDef;
    CellDef m_cellDef;
    std::vector<int> m_tableEdges;
    int m_tableLeft = 0;
    std::vector<int> m_vStart;
    int m_borderSide = -1; // 0..3 a cell side, -1 none
};
