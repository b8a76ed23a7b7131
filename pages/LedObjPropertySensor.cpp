/*
 * Builds one page design for three kinds of sensor area. The kind given to the constructor decides
 * which class TakeObject accepts, which words and units appear and which rows exist. Controls hold
 * no pointer into the area: each gets a small function that calls Fields() when a value is needed,
 * so the same controls follow the page from one object to the next. Fields() gives null pointers
 * when no area is bound or the area lacks a member.
 */
#include "pages/LedObjPropertySensor.h"

#include "forms/LedWidgetText.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedTemperObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CLedObjPropertySensor::CLedObjPropertySensor(QWidget* parent, Kind kind)
    : CLedObjPropertyPartsDlg(parent, true), m_nKind(kind)
{}

bool CLedObjPropertySensor::TakeObject(CObjHolder* object)
{
    // The cast goes to the class of this page's own kind, so an object that is not of that class
    // leaves m_pSensor null and is refused with false.
    switch (m_nKind) {
    case Temperature: m_pSensor = dynamic_cast<CLedTemperObj*>(object); break;
    case Humidity: m_pSensor = dynamic_cast<CLedHumidityObj*>(object); break;
    case Noise: m_pSensor = dynamic_cast<CLedNoiseObj*>(object); break;
    }
    return m_pSensor != nullptr;
}

CLedObjPropertySensor::Members CLedObjPropertySensor::Fields() const
{
    // All pointers in Members start as null and stay so without a sensor. The others point
    // straight into the area, so they must be fetched anew for each use and not kept beyond the
    // object's life.
    Members m;
    if (CLedSensorAreaObj* a = m_pSensor) {
        m.multiLine = &a->m_bMultiLine;
        m.unit = &a->m_nUnit;
        m.valueColor = &a->m_nValueColor;
        m.valueFont = &a->m_lfValue;
        m.fixedText = &a->m_bFixedText;
        m.text = &a->m_strFixedText;
        m.textColor = &a->m_nFixedTextColor;
        m.textFont = &a->m_lfFixedText;
        // Sensor model and channel are handed out only if the area says it has them; otherwise the
        // pointer stays null.
        if (a->HasSensorModel())
            m.sensorModel = &a->m_nSensorModel;
        if (a->HasChannel())
            m.channel = &a->m_nChannel;
    }
    return m;
}

void CLedObjPropertySensor::UpdateParts()
{
    if (m_pSensor)
        m_pSensor->UpdatePartRects();
}

void CLedObjPropertySensor::BuildControls(QWidget* body)
{
    BeginPartControls();
    auto* outer = new QVBoxLayout(body);
    outer->addWidget(BuildAreaGroup(body));

    // Both tables are indexed by m_nKind, so their order must match the enum Kind: Humidity is 1
    // and picks kAreaKindHumidity here and kHumidityUnit below. A new kind needs an entry in each.
    static constexpr int kGroupWords[] = {TextId::kAreaKindTemperature, TextId::kAreaKindHumidity,
                                          TextId::kAreaKindNoise};
    static constexpr int kUnitWords[] = {TextId::kTemperatureUnit, TextId::kHumidityUnit, TextId::kNoiseUnit};
    auto* group = new QGroupBox(body);
    SetTextId(group, kGroupWords[m_nKind]);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    // Turns a member of Members into a getter. The getter captures only this and the member
    // pointer by value, so it stays usable after BuildControls returns, and it asks Fields() again
    // on each call.
    auto field = [this](int* Members::*member) { return [this, member] { return Fields().*member; }; };

    auto* lines = new QHBoxLayout;
    AddLines(group, lines, field(&Members::multiLine));
    lines->addStretch(1);
    grid->addLayout(lines, 0, 0, 1, 4);

    int row = 1;
    // The sensor model shares row 1 with the unit, which sits in columns 2 and 3. For noise the
    // left half of that row stays empty, so row is not advanced here.
    if (m_nKind != Noise) {
        label(TextId::kSensorModel, row, 0);
        QComboBox* model = AddIndexList(group, "sensorModel", {QStringLiteral("I"), QStringLiteral("II")},
                                        field(&Members::sensorModel));
        // Set by the order the areas were added in (the second of a kind gets "II"), edited here;
        // the property grid only shows it.
        grid->addWidget(model, row, 1);
    }
    // Only temperature offers a choice of unit; the other two kinds replace the pair with a single
    // entry.
    QStringList units{QStringLiteral("(℃)"), QStringLiteral("(℉)")};
    if (m_nKind == Humidity)
        units = {QStringLiteral("(%RH)")};
    else if (m_nKind == Noise)
        units = {QStringLiteral("(dB)")};
    label(kUnitWords[m_nKind], row, 2);
    grid->addWidget(AddIndexList(group, "unit", units, field(&Members::unit)), row, 3);
    ++row;
    // The channel takes a row of its own for temperature only. The rows below therefore count on
    // from row: the reading's font lands in row 3 for temperature and in row 2 for humidity and
    // noise.
    if (m_nKind == Temperature) {
        grid->addWidget(AddIndexList(group, "channel", {LoadStr(71), LoadStr(72)}, field(&Members::channel)),
                        row, 1);
        ++row;
    }

    auto font = [this](LogFontRecord* Members::*member) {
        return [this, member] { return Fields().*member; };
    };
    label(TextId::kTextFont, row, 0);
    grid->addWidget(AddFace(group, "valueFace", font(&Members::valueFont)), row, 1, 1, 3);
    ++row;
    label(TextId::kPageFontSize, row, 0);
    grid->addWidget(AddSize(group, "valueSize", font(&Members::valueFont)), row, 1);
    label(TextId::kTextColor, row, 2);
    grid->addWidget(AddColor(group, "valueColor", field(&Members::valueColor)), row, 3);
    ++row;
    // One style check serves both fonts, and one Fields() call supplies both pointers. This has to
    // come before the EnableWith call below, which finds the style checks in the group by their
    // object names.
    grid->addLayout(AddStyles(group,
                              [this] {
                                  const Members m = Fields();
                                  return std::vector<LogFontRecord*>{m.textFont, m.valueFont};
                              }),
                    row, 0, 1, 4);
    ++row;

    QCheckBox* fixed = AddCheck(group, "fixedText", TextId::kCountFixedText, field(&Members::fixedText));
    grid->addWidget(fixed, row, 0);
    QLineEdit* text = AddText(group, "text", [this] { return Fields().text; });
    grid->addWidget(text, row, 1, 1, 3);
    ++row;
    label(TextId::kTextFont, row, 0);
    QComboBox* face = AddFace(group, "textFace", font(&Members::textFont));
    grid->addWidget(face, row, 1, 1, 3);
    ++row;
    label(TextId::kPageFontSize, row, 0);
    QComboBox* size = AddSize(group, "textSize", font(&Members::textFont));
    grid->addWidget(size, row, 1);
    label(TextId::kTextColor, row, 2);
    QComboBox* color = AddColor(group, "textColor", field(&Members::textColor));
    grid->addWidget(color, row, 3);
    // The style checks go off with the fixed text; what they show still holds for the reading.
    EnableWith(fixed, {text, face, size, color, group->findChild<QCheckBox*>(QStringLiteral("bold")),
                       group->findChild<QCheckBox*>(QStringLiteral("italic")),
                       group->findChild<QCheckBox*>(QStringLiteral("underline"))});
    // The control columns 1 and 3 share the spare width; the caption columns keep their natural
    // size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addWidget(group);
    outer->addWidget(BuildBorderGroup(body));
    outer->addStretch(1);
}
