#pragma once

#include "richtext/Scrivane.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

class QTextDocument;

// Loads DejaVu Sans into the application once, so text metrics are the same everywhere.
void loadTestFont();

QString fixturePath(const char* name);
QByteArray readFixture(const char* name);

// A canonical description of a document: blocks with their formats, fragments with their
// character formats, tables with spans, widths and cell formats, pictures by size and
// pixels. Two documents with the same description show the same thing.
QString describeDocument(const QTextDocument& doc);

// Reads RTF with RtfReader; fails the test when the read fails.
bool readRtf(const QByteArray& rtf, QTextDocument* doc);

// Runs RtfToBitmaps on RTF given as a stream and takes the pages over (deleting the
// library's array). result receives the library's answer.
std::vector<QImage> renderRtf(const QByteArray& rtf, int width, int height, int valign = RTF_VALIGN_TOP,
                              uint32_t colorRef = 0x000000, const tagRtfRect* margins = nullptr,
                              int* result = nullptr);

// Takes over a page array handed out by RtfToBitmaps.
std::vector<QImage> takePages(RTF_HBITMAP* pages, int count);

// Rows of the image that hold at least one pixel of the colour.
std::vector<int> rowsWithColour(const QImage& image, QRgb colour);
