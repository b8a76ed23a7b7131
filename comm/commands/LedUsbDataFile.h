#pragma once

#include <QByteArray>
#include <QString>

class COleDateTime;
class CLedScreenObj;
struct CLedTiming;

// The parts of a USB-drive data file, from which a USB-capable card loads its programs:
// the file name, the model marker, the screen's parameter block with its brightness and
// power records and the time to set. Every byte is defined: fields that carry nothing are
// zero. The program data that follow come from the data command.
class CLedUsbDataFile
{
public:
    // Bytes of the piece of the second buffer a card takes at a time, a progress report after each.
    static constexpr int kPieceLen = 2048;
    // The pieces when no pause follows them (a file on a drive): a write system call for every
    // 2 KiB cost a third of the export, and pieces this long still move the progress.
    static constexpr int kFilePieceLen = 256 * 1024;
    // Width of the marker and of the tag field of a series-0 file.
    static constexpr int kClassicMarkerLen = 20;
    static constexpr int kTagLen = 32;

    // Where the data file's bytes go: a file on a drive, or a card that takes the pieces of
    // the second buffer as they come and is given the card's pause after each.
    enum class Target
    {
        File,
        Card
    };
    // The pause after every piece of the second buffer for `target`, from `timing`.
    static int PiecePauseMs(Target target, const CLedTiming& timing);

    // "QVDATA" ("QVM2DATA" for models 10 and 23), with "-<screen number>" when
    // `usbScreen` is not 0, on series 0; "QV-K5DATA" on series 1; "QV-K6DATA" on series 2.
    static QString FileName(const CLedScreenObj& screen, int usbScreen);
    // The model marker, in its own length (20 bytes on series 0, whatever the model).
    static QByteArray Marker(int cardModel, int cardSeries);

    // BCD of 0..99; anything else is 0xFF.
    static uint8_t Bcd(int v);
    // BCD(second + 1), minute, hour, day, month, [weekday 1 Monday .. 7 Sunday], year - 2000;
    // an invalid time gives 0 and then 0xFF for every other byte.
    static QByteArray TimeBytes(const COleDateTime& t, bool weekday);
    // Mode, then the fixed level, or the used points with hour, minute and level.
    static QByteArray BrightnessRecord(const CLedScreenObj& screen);
    // The number of enabled groups, then their on and off minutes and hours in BCD.
    static QByteArray PowerRecord(const CLedScreenObj& screen);

    // The series-0 parameter block: 29 bytes, 30 on the models with a card variant byte.
    static QByteArray ClassicParams(const CLedScreenObj& screen, int setParams, int timeSync,
                                    const COleDateTime& t);
    // The 32-byte field after the marker of a series-0 file: the screen's USB tag in code
    // page 936, cut at a character boundary, padded with zero bytes.
    static QByteArray TagField(const CLedScreenObj& screen);
    // The packet-card parameter block, with the scan values and rule, the brightness and
    // power records and the six time bytes.
    static QByteArray PacketParams(const CLedScreenObj& screen, int setParams, int timeSync,
                                   const COleDateTime& t);
};
