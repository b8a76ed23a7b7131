#pragma once

#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

#include <memory>
#include <optional>
#include <utility>

class CLedAutoScan;
class CLedCmdObj;
class QButtonGroup;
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

    void LoadScreen() override;

    void OnScanGroup(int group);
    void OnModeSelChange(int mode);
    void OnLoadScan();
    void OnAutoScan();
    void OnCustomScan();
    // From the custom dialog as it closes: saved puts the page on its new mode; otherwise the
    // page's own choice goes back into the screen.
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
    void BuildPage(QWidget* body) override;

private:
    // The group the page shows (the screen's, but for a custom trial under way).
    int PageGroup() const;
    // Lists the group's modes with `mode` chosen (none when the list lacks it), and its remark.
    void FillModeList(int group, int mode);
    // The page's choice of group and mode goes into the screen.
    void ApplyChoice(int group, int mode);
    void OnAutoScanFinished(int lastMode);

    int m_nInterval = 3; // seconds between the modes of an automatic scan
    // While the custom dialog tries a mode on the screen: the page's own choice, put back
    // when the dialog closes without saving.
    std::optional<std::pair<int, int>> m_trialFrom;
    std::unique_ptr<CLedAutoScan> m_autoScan;

    QButtonGroup* m_groups = nullptr;
    QListWidget* m_modes = nullptr;
    QLineEdit* m_remark = nullptr;
    QSpinBox* m_interval = nullptr;
    QPushButton* m_auto = nullptr;
    QPushButton* m_custom = nullptr;
};
