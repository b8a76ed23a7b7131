/*
 * Writes what a card needs to show a live sensor value: a fixed-text part, a value part, one
 * sensor byte and the glyphs to draw with. WriteBody lays out the parts first, then writes both
 * part records, the sensor byte, the glyph count and the glyphs. The layout is measured on the
 * reading text; the sample text plays no part in the body.
 */
#include "carddata/LedSensorCardWriter.h"

#include "carddata/LedCardBuffer.h"

namespace {

struct KindRow
{
    QList<QString> signs;    // glyphs after the digits
    const char16_t* sample;  // the preview's sample (Celsius for temperature)
    const char16_t* reading; // the reading the value part makes room for (Celsius for temperature)
};

const KindRow& RowOf(CLedSensorCardWriter::Kind kind)
{
    static const KindRow rows[3] = {
        {{QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("℃"), QStringLiteral("℉"),
          QStringLiteral(" ")},
         u" 20℃",
         u"+25℃"},
        {{QStringLiteral("%RH"), QStringLiteral(" ")}, u"%RH  ", u"50%RH"},
        {{QStringLiteral("."), QStringLiteral("dB")}, u"60.0dB", u"45.5dB"},
    };
    // The rows must keep this order; a kind other than humidity and noise takes the temperature
    // row.
    return rows[kind == CLedSensorCardWriter::Humidity ? 1 : kind == CLedSensorCardWriter::Noise ? 2 : 0];
}

} // namespace

int CLedSensorCardWriter::UnitCode(const Params& p)
{
    return p.kind == Temperature ? p.unit + 1 : 1;
}

int CLedSensorCardWriter::SensorByte(const Params& p)
{
    switch (p.kind) {
    case Temperature: {
        // Model index 1 with channel index 1 gives 0x12 on series 1 and 2, and plain 2 on other
        // series.
        int v = p.sensorModel + 1;
        if (p.series == 1 || p.series == 2)
            v |= (p.channel & 0x0F) << 4;
        return v & 0xFF;
    }
    case Humidity: return (p.sensorModel + 1) & 0xFF;
    case Noise: return (p.unit + 1) & 0xFF;
    }
    return 0;
}

QString CLedSensorCardWriter::SampleText(const Params& p)
{
    if (p.kind == Temperature && p.unit == 1)
        return QStringLiteral(" 20℉");
    return QString::fromUtf16(RowOf(p.kind).sample);
}

QString CLedSensorCardWriter::ReadingText(const Params& p)
{
    // 77℉ equals the 25℃ of the table, and both texts have the same number of characters.
    if (p.kind == Temperature && p.unit == 1)
        return QStringLiteral("+77℉");
    return QString::fromUtf16(RowOf(p.kind).reading);
}

// The digits come first, then the signs, where %RH and dB count as single glyphs: noise gives 12
// entries.
QList<QString> CLedSensorCardWriter::ValueGlyphTexts(Kind kind)
{
    QList<QString> texts;
    for (char c = '0'; c <= '9'; ++c)
        texts.append(QString(QLatin1Char(c)));
    texts.append(RowOf(kind).signs);
    return texts;
}

// The order is relied on: WriteBody takes rectangle 0 for the fixed text and rectangle 1 for the
// value.
QList<CLedPartCardWriter::PartText> CLedSensorCardWriter::Parts(const Params& p, const Metrics& m)
{
    return {
        {p.fixedTextStr, m.fixedText, p.fixedText},
        {CLedPartCardWriter::WidestDigits(ReadingText(p), m.value), m.value, true},
    };
}

QList<tagPartRect> CLedSensorCardWriter::Layout(const Params& p, const Metrics& m)
{
    // Both lines are centred on the inner width, the noise area's as well.
    return CLedPartCardWriter::Layout(Parts(p, m), p.multiLine, p.width, p.height, p.border);
}

QList<CLedPartCardWriter::Glyph> CLedSensorCardWriter::Glyphs(const Params& p, const Metrics& m)
{
    QList<CLedPartCardWriter::Glyph> glyphs;
    for (const QString& text : ValueGlyphTexts(p.kind))
        glyphs.append({text, m.value});
    if (p.fixedText)
        glyphs.append({p.fixedTextStr, m.fixedText});
    return glyphs;
}

bool CLedSensorCardWriter::WriteBody(CLedCardBuffer& buf, const Params& p, const Metrics& m)
{
    const QList<tagPartRect> rects = Layout(p, m);
    // Written even without a fixed text, then with 0xFF in place of 1, so the value record keeps
    // second place.
    CLedPartCardWriter::WritePartRecord(buf, p.fixedText ? 1 : 0xFF, p.fixedTextColor, rects[0], p.cardX, p.y,
                                        0, 0, p.align);
    CLedPartCardWriter::WritePartRecord(buf, UnitCode(p), p.valueColor, rects[1], p.cardX, p.y, 0, 0,
                                        p.align);
    buf.PutU8(SensorByte(p));
    const QList<CLedPartCardWriter::Glyph> glyphs = Glyphs(p, m);
    // At most 16, for temperature with a fixed text, so one byte is enough.
    buf.PutU8(int(glyphs.size()));
    if (buf.Failed())
        return false;
    return CLedPartCardWriter::WriteGlyphSet(buf, glyphs, p.align, p.series);
}
