#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

class CArchive;

// The persisted font record: 92 bytes of LOGFONTW (face name as UTF-16) followed by
// one trailing 32-bit value, 96 bytes in all. Written and read field by field, little-endian.
struct LOGFONTW
{
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[32] = {};

    QString FaceName() const;
    void SetFaceName(const QString& name); // cut to 31 characters, zero-terminated
};

static constexpr int kLogFontSize = 92;
static constexpr int kLogFontRecordSize = 96;

// The font record as the project file holds it: the LOGFONTW and the trailing int.
struct LogFontRecord
{
    LOGFONTW lf;
    int32_t trailing = 0;
};

// 96 raw bytes into or out of the archive.
void SerializeLogFont(CArchive& ar, LogFontRecord& rec);
QByteArray LogFontToBytes(const LogFontRecord& rec);
bool LogFontFromBytes(const QByteArray& bytes, LogFontRecord& rec); // false unless 96 bytes

// The face that Chinese Windows faces and unknown faces resolve to.
QString DefaultFaceName(); // "WenQuanYi Zen Hei Sharp"
// An installed face for a face name of a project file: the face itself when installed, else its
// substitute from the face table, else the default face.
// Answers are kept per face name until the application's font database changes (or the cache is
// cleared), since each question costs a font-configuration look-up. Thread-safe.
QString ResolveFaceName(const QString& face);
// Forgets every kept answer (face names and the pixel sizes of cell heights).
void ClearFontResolutionCache();

// Points and the record's height at a fixed 96 dots per inch (12 points are -16, a character
// height of 16 pixels), never the screen's, so a project gives the same LED pixels on every PC.
// The height is -(points * 96 / 72) rounded; points come back rounded from the height's size
// (a positive cell height counts by its size too).
int PointsToFontHeight(int points);
int FontHeightToPoints(int lfHeight);

// For LED text: no anti-aliasing, no kerning; a negative height is the pixel size,
// a positive one the cell height. Windows face names resolve to an installed face.
QFont LogFontToQFont(const LOGFONTW& lf);
