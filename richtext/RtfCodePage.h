#pragma once

#include <QByteArray>
#include <QString>

// Code pages of RTF text: \fcharset values to Windows code pages, and decoding of 8-bit
// text in a code page (GBK, Big5, Shift-JIS, Windows-1252 and the other Windows pages).
class RtfCodePage
{
public:
    static constexpr int Ansi = 1252;

    // The code page of a font's \fcharset; DEFAULT_CHARSET (1) and unknown sets give
    // documentCodePage.
    static int fromCharset(int charset, int documentCodePage);

    // A decoder name known to the text codecs, or nullptr for an unknown code page.
    static const char* decoderName(int codePage);

    // Decodes bytes in the code page; an unknown code page is read as Windows-1252.
    static QString decode(const QByteArray& bytes, int codePage);
};
