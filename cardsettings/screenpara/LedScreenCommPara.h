#pragma once

#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

#include <QString>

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

    int InitControls() override;
    void ExchangeScreen(bool toPage) override;

    bool m_bAdvanced = false; // handed over by the dialog; nothing depends on it

    QComboBox* SeriesCombo() const { return m_series; }
    QComboBox* ModelCombo() const { return m_model; }
    QComboBox* CommCombo() const { return m_comm; }
    QComboBox* ColorCombo() const { return m_color; }
    QSpinBox* WidthSpin() const { return m_width; }
    QSpinBox* HeightSpin() const { return m_height; }
    QLineEdit* NameEdit() const { return m_name; }

protected:
    void BuildControls(QWidget* body) override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void FillModels();
    void FillCommModes();
    void UpdateCommControls();
    void OnSeriesChange();
    void OnModelChange();
    void OnCommModeChange();
    void OnColorTypeChange();
    void OnNameChange();
    void OnWidthStep(int value);
    void OnHeightStep(int value);
    void ShowSize();

    int m_nSeries = 0;
    int m_nModel = 0;
    int m_nCommMode = 0;
    int m_nComPort = 0;
    int m_nBaudIndex = 0;
    QString m_strName;
    int m_nColorType = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nDataPolarity = 0;
    int m_nOePolarity = 0;

    QComboBox* m_series = nullptr;
    QComboBox* m_model = nullptr;
    QComboBox* m_comm = nullptr;
    QComboBox* m_port = nullptr;
    QComboBox* m_baud = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_color = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QComboBox* m_dataPolarity = nullptr;
    QComboBox* m_oePolarity = nullptr;
};
