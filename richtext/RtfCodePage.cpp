/*
 * Turns 8-bit RTF text into a QString through two tables: a font's charset gives a code page
 * number, and that number gives the codec name decode() passes to QStringDecoder. Nothing is kept
 * between calls, so the bytes of a multi-byte character have to arrive in one call.
 */
#include "RtfCodePage.h"

#include <QStringDecoder>

int RtfCodePage::fromCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    default: return documentCodePage;
    }
}

const char* RtfCodePage::decoderName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 874: return "windows-874";
    case 932: return "windows-31j";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1252: return "windows-1252";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

QString RtfCodePage::decode(const QByteArray& bytes, int codePage)
{
    // Pure ASCII goes past the codec: a byte 0x5C stays a backslash in code page 932 too.
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    const char* name = decoderName(codePage);
    QStringDecoder decoder(name ? name : "windows-1252", QStringDecoder::Flag::Stateless);
    // Which codecs exist depends on how Qt was built. Without one, Latin-1 still gives one
    // character per byte, so no text is lost.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}
