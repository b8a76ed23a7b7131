#pragma once

#include "carddata/LedSensorCardWriter.h"
#include "carddata/PartRect.h"
#include "model/LedAreaObj.h"

// The base of the three sensor areas (temperature, humidity, noise). The card reads the
// sensor and draws the value; the area sends where the value and an optional fixed text stand,
// their colours and the glyphs. The kinds differ in their kind code, their writer kind and the
// members they keep: the sensor model (temperature and humidity) and the channel (temperature);
// a kind without one saves none and leaves the writer's default.
class CLedSensorAreaObj : public CLedAreaObj
{
    KORV_DECLARE_RUNTIME(CLedSensorAreaObj)
public:
    ~CLedSensorAreaObj() override;

    void Serialize(CArchive& ar) override;

    // Card data: the fixed-text and value part records, the sensor byte and the glyphs.
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;
    // Measures the parts and stores their rectangles.
    void UpdatePartRects();

    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;

    CLedSensorCardWriter::Kind SensorKind() const { return m_sensorKind; }
    bool HasSensorModel() const { return m_sensorKind != CLedSensorCardWriter::Noise; }
    bool HasChannel() const { return m_sensorKind == CLedSensorCardWriter::Temperature; }
    // The writer's parameters of the area as the writer kind `kind`.
    CLedSensorCardWriter::Params CardParams(CLedSensorCardWriter::Kind kind, int align) const;

    int m_bMultiLine = 0;
    int m_nSensorModel = 0; // 0 "I", 1 "II"
    int m_nUnit = 0;        // temperature: 0 Celsius, 1 Fahrenheit; humidity: 0 "%RH"; noise: 0 "dB"
    int m_nValueColor = 0;
    int m_nFixedTextColor = 0;
    int m_nChannel = 0; // 0 channel 1, 1 channel 2
    int m_bFixedText = 0;
    QString m_strFixedText;
    LogFontRecord m_lfValue;
    LogFontRecord m_lfFixedText;
    tagPartRect m_rcFixedText;
    tagPartRect m_rcValue;

protected:
    // For loading: values come from Serialize.
    CLedSensorAreaObj(int typeCode, CLedSensorCardWriter::Kind sensorKind);
    CLedSensorAreaObj(const QString& name, int typeCode, CLedSensorCardWriter::Kind sensorKind);

private:
    int m_nKindCode; // the area kind code, kept after loading
    CLedSensorCardWriter::Kind m_sensorKind;
};
