#pragma once

#include "carddata/CardAreaFrame.h"
#include "carddata/LedPartCardWriter.h"
#include "carddata/PartRect.h"

#include <QList>
#include <QString>

class CLedCardBuffer;
class CLedTextMetric;

// The card-data body of the three sensor areas (temperature, humidity, noise): the
// fixed-text and value part records, the sensor byte and the glyph set of the signs the
// value needs. The card reads the sensor and draws the value itself. The kinds differ only
// by the table in the source: unit code, sensor byte, value glyphs and sample value.
class CLedSensorCardWriter
{
public:
    enum Kind
    {
        Temperature,
        Humidity,
        Noise
    };

    struct Params : CardAreaFrame
    {
        Kind kind = Temperature;
        bool multiLine = false;
        int sensorModel = 0; // temperature and humidity: 0 "I", 1 "II"
        int unit = 0;        // temperature: 0 Celsius, 1 Fahrenheit; noise: 0 "dB"
        int channel = 0;     // temperature: 0 channel 1, 1 channel 2
        int valueColor = 0;
        int fixedTextColor = 0;
        bool fixedText = false;
        QString fixedTextStr;
    };

    struct Metrics
    {
        const CLedTextMetric* fixedText = nullptr;
        const CLedTextMetric* value = nullptr;
    };

    static int UnitCode(const Params& p);
    static int SensorByte(const Params& p);
    // The sample the preview shows in the value part (the PC has no reading): " 20℃" (" 20℉"),
    // "%RH  ", "60.0dB".
    static QString SampleText(const Params& p);
    // A reading as wide as the card draws (its digits measured as the widest digit): the value
    // part is laid out for it, so the card's readings fit whatever the sample.
    static QString ReadingText(const Params& p);
    // The signs drawn in the value font, in card order (the fixed text follows them).
    static QList<QString> ValueGlyphTexts(Kind kind);

    // The fixed text and the reading (its digits as the widest digit) as the layout measures them.
    static QList<CLedPartCardWriter::PartText> Parts(const Params& p, const Metrics& m);
    static QList<tagPartRect> Layout(const Params& p, const Metrics& m);
    static QList<CLedPartCardWriter::Glyph> Glyphs(const Params& p, const Metrics& m);
    // Appends the body (without the border block, which the area writes first on series 2).
    static bool WriteBody(CLedCardBuffer& buf, const Params& p, const Metrics& m);
};
