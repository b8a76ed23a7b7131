#pragma once

#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

#include <memory>

class CLedAutoScan;
class CLedCmdObj;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// The scan page: the screen's scan group and mode, its signal options, the values the card
// receives for the choice (one reader, CScanModeFile), sending the scan mode once, stepping
// through a group's modes automatically, and the custom-mode dialog.
class CLedScreenScanmode : public CLedScreenParaBaseDlg
{
    Q_OBJECT
public:
    explicit CLedScreenScanmode(QWidget* parent = nullptr);
    ~CLedScreenScanmode() override;

    int InitControls() override;
    void ExchangeScreen(bool toPage) override;

    // The list of the page's group; with reset, mode 0 is chosen.
    void FillModeList(bool reset);
    void OnScanGroup(int group);
    void OnModeSelChange(int mode);
    void OnLoadScan();
    void OnAutoScan();
    void OnCustomScan();
    // From the custom dialog as it closes: saved puts the page on its new mode.
    void OnCustomScanClosed(bool saved);

    bool IsAutoScanRunning() const;
    bool IsCommandRunning() const;
    CLedAutoScan* AutoScan() const { return m_autoScan.get(); }

    QButtonGroup* GroupButtons() const { return m_groups; }
    QListWidget* ModeList() const { return m_modes; }
    QLineEdit* RemarkEdit() const { return m_remark; }
    QSpinBox* IntervalSpin() const { return m_interval; }
    QPushButton* AutoButton() const { return m_auto; }
    QPushButton* CustomButton() const { return m_custom; }

protected:
    void BuildControls(QWidget* body) override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnAutoScanFinished(int lastMode);

    int m_nRowOrder = 1;
    int m_nDotClock = 0;
    int m_bColorSwap = 0;
    int m_nLineBlanking = 0;
    int m_nDataType = 0;
    int m_nDecoder138 = 0;
    int m_nGroup = 0;
    int m_nMode = 0;
    int m_nInterval = 3;
    std::unique_ptr<CLedAutoScan> m_autoScan;

    QComboBox* m_rowOrder = nullptr;
    QComboBox* m_dotClock = nullptr;
    QComboBox* m_colorSwap = nullptr;
    QComboBox* m_blanking = nullptr;
    QComboBox* m_dataType = nullptr;
    QComboBox* m_decoder = nullptr;
    QButtonGroup* m_groups = nullptr;
    QListWidget* m_modes = nullptr;
    QLineEdit* m_remark = nullptr;
    QSpinBox* m_interval = nullptr;
    QPushButton* m_auto = nullptr;
    QPushButton* m_custom = nullptr;
    QPushButton* m_load = nullptr;
};
