#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFrame;
class QTextTable;
class QTextTableCell;

// Writes a QTextDocument as RTF that RtfReader reads back to the same document: fonts,
// colours, character and paragraph properties, tables with their edges, borders,
// paddings and merges, and pictures as PNG. Text outside ASCII is written as \uN.
class RtfWriter
{
public:
    QByteArray write(const QTextDocument* doc);

private:
    void writeFrame(QTextFrame* frame);
    void writeTable(QTextTable* table);
    void writeCell(const QTextTableCell& cell);
    void writeBlock(const QTextBlock& block, bool inTable, const char* end);
    QByteArray charProps(const QTextCharFormat& format);
    void writePicture(const QTextCharFormat& format);
    void writeText(const QString& text);
    int fontIndex(const QString& family);
    int colorIndex(const QColor& colour);

    const QTextDocument* m_doc = nullptr;
    QByteArray m_out;
    QStringList m_fonts;
    QList<QColor> m_colors;
};
