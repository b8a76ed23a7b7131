/*
 * Appends a play list's body: a frame count, then for each frame four header bytes and its packed
 * pixels. WriteBody reserves the count first and patches it last, since the number of frames is
 * known only once every entry has been rendered. Entries are rendered one at a time, in list
 * order. A problem the source reports becomes a warning and the run goes on, while a stop request,
 * a full buffer or too many frames ends it with false and the count still zero.
 */
#include "carddata/LedPlayListCardWriter.h"

#include "carddata/LedBitmapList.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedPixelPacker.h"
#include "carddata/LedTextCardWriter.h"
#include "platform/StringTable.h"

#include <QDebug>
#include <algorithm>

namespace {

// Replaces each "%s" in turn.
QString Format(QString text, std::initializer_list<QString> args)
{
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, arg);
        // Continues behind the inserted text, so a "%s" inside a name or path is not taken for a
        // placeholder.
        from = at + arg.size();
    }
    return text;
}

} // namespace

bool CLedPlayListCardWriter::WideCount(const Params& p)
{
    if (p.series != 0)
        return true;
    return p.animation && (p.cardModel == 12 || p.cardModel == 13);
}

int CLedPlayListCardWriter::SpeedByte(const Params& p, int speed)
{
    if (!p.animation)
        return uint8_t(speed);
    // Saturates: speeds whose product passes a byte must not wrap into fast ones.
    return int(std::clamp<qint64>((qint64(speed) + 1) * 5, 0, 255));
}

int CLedPlayListCardWriter::StayByte(const Params& p, const Entry& e, int i, int n)
{
    if (p.animation)
        return uint8_t(e.stayTime);
    return uint8_t(CLedTextCardWriter::FrameStayTime(i, n, e.effect, e.stayTime, p.series));
}

bool CLedPlayListCardWriter::WriteBody(CLedCardBuffer& buf, const Params& p, IFrameSource& source)
{
    const bool wide = WideCount(p);
    // The largest count the reserved field can hold; it has to follow the field's width.
    const qint64 most = wide ? 0xFFFF : 0xFF;
    const qsizetype countAt = buf.Size();
    if (!(wide ? buf.PutU16(0) : buf.PutU8(0)))
        return false;
    const int w = p.width - 2 * p.border;
    const int h = p.height - 2 * p.border;
    const int x = p.cardX + p.border;
    qint64 total = 0;
    // A stop request also ends a picture's decode; the source lets go of it with the call.
    source.SetStopRequest([&buf] { return buf.CheckCancel(); });
    struct Release
    {
        IFrameSource& source;
        // Runs on every return path. The callback refers to buf, so it must not stay in the source
        // after this call.
        ~Release() { source.SetStopRequest({}); }
    } release{source};
    for (int e = 0; e < p.entries.size(); ++e) {
        // A stop request ends the compile between entries and between frames.
        if (buf.CheckCancel())
            return false;
        const Entry& entry = p.entries[e];
        QString why;
        QList<QImage> frames = source.RenderEntry(e, entry, w, h, &why);
        if (!why.isEmpty()) {
            const QString path = entry.path.isEmpty() ? QStringLiteral("-") : entry.path;
            // A negative result means the reason is not a shortened table, so the file is reported
            // as unreadable.
            const int kept = CLedBitmapList::TablePagesKept(why);
            const QString warning =
                kept >= 0 ? Format(LoadStr(kTextTablePagesCut), {p.name, path, QString::number(kept)})
                          : Format(LoadStr(kTextFileUnreadable), {p.name, path});
            buf.AddWarning(warning);
            qWarning().noquote() << warning << why;
        }
        total += frames.size();
        // Tested before any frame of this entry is packed. With a one-byte count, 255 frames pass
        // and the 256th is refused.
        if (total > most) {
            buf.Fail(CLedCardBuffer::kStatusTooManyFrames,
                     CLedTextCardWriter::RefusalText(CLedTextCardWriter::kTextTooManyFrames, p.name));
            return false;
        }
        const int n = int(frames.size());
        for (int i = 0; i < n; ++i) {
            if (buf.CheckCancel())
                return false;
            uint8_t* out = buf.Grow(4);
            if (!out)
                return false;
            out[0] = uint8_t(entry.effect);
            out[1] = uint8_t(SpeedByte(p, entry.speed));
            out[2] = uint8_t(StayByte(p, entry, i, n));
            out[3] = 0;
            // x includes the border because it sets the dark pixels before each row: cardX 16 and
            // border 2 at alignment 16 give 18 mod 16 = 2.
            CLedPixelPacker::Pack(CLedPixelPacker::SourceBitmap, frames[i], buf, x, w, h, p.colorMode,
                                  p.colorSwap, p.align, p.series);
            if (buf.Failed())
                return false;
            frames[i] = QImage(); // packed: its memory goes now
        }
    }
    if (wide)
        buf.PatchU16(countAt, int(total));
    else
        buf.PatchU8(countAt, int(total));
    return true;
}
