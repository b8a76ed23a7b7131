#pragma once

#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

// The display page: card series and model, communication mode and serial settings, name,
// colour type, size and the two signal polarities. Sizes stay within the model's limits
// whenever model, series, colour type or size change (CCardSizeLimits).
class CLedScreenCommPara : public CLedScreenParaBaseDlg
{
    Q_OBJECT
public:
    explicit CLedScreenCommPara(QWidget* parent = nullptr);

    void LoadScreen() override;

    bool m_bAdvanced = false; // handed over by the dialog; nothing depends on it

    QComboBox* SeriesCombo() const { return m_series; }
    QComboBox* ModelCombo() const { return m_model; }
    QComboBox* CommCombo() const { return m_comm; }
    QComboBox* ColorCombo() const { return m_color; }
    QSpinBox* WidthSpin() const { return m_width; }
    QSpinBox* HeightSpin() const { return m_height; }
    QLineEdit* NameEdit() const { return m_name; }

protected:
    void BuildPage(QWidget* body) override;

private:
    void FillModels();
    void FillCommModes();
    void UpdateCommControls();
    // The first model of the series chosen, its first communication mode, the size within it.
    void OnSeriesChosen();
    // The model's first communication mode and the size within its limits.
    void OnModelChosen();
    // The stepped width or height within the model's limits (before it is written).
    void ClampWidthStep();
    void ClampHeightStep();
    void ShowSize();

    QComboBox* m_series = nullptr;
    QComboBox* m_model = nullptr;
    QComboBox* m_comm = nullptr;
    QComboBox* m_port = nullptr;
    QComboBox* m_baud = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_color = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
};
