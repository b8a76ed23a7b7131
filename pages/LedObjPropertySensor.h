#pragma once

#include "pages/LedObjPropertyPartsDlg.h"

class CLedSensorAreaObj;

// The one design of the pages of the sensor areas (temperature, humidity, noise): one or
// several lines, the sensor type, the unit and (temperature) the channel, the reading's font
// and colour, an optional fixed text with its own font and colour. The style checks write into
// both fonts. Each change fits the area to its content and the page shows the new size.
class CLedObjPropertySensor : public CLedObjPropertyPartsDlg
{
    Q_OBJECT
public:
    enum Kind
    {
        Temperature,
        Humidity,
        Noise,
    };

protected:
    CLedObjPropertySensor(QWidget* parent, Kind kind);
    void BuildControls(QWidget* body) override;
    bool TakeObject(CObjHolder* object) override;
    void ForgetObject() override { m_pSensor = nullptr; }
    void UpdateParts() override;

private:
    // The members the page edits; null where the kind has none.
    struct Members
    {
        int* multiLine = nullptr;
        int* sensorModel = nullptr;
        int* unit = nullptr;
        int* channel = nullptr;
        int* valueColor = nullptr;
        LogFontRecord* valueFont = nullptr;
        int* fixedText = nullptr;
        QString* text = nullptr;
        int* textColor = nullptr;
        LogFontRecord* textFont = nullptr;
    };
    Members Fields() const;

    Kind m_nKind;
    CLedSensorAreaObj* m_pSensor = nullptr;
};
