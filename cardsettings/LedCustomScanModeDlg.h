#pragma once

#include "forms/LedDialog.h"
#include "model/CustomScanMode.h"

#include <QString>
#include <functional>
#include <memory>

class CLedCmdObj;
class CLedScreenObj;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

// The custom scan-mode dialog: computes a mode from a description of the unit board, tries
// it on the card ("调试": the values go under the next custom number and into the screen, and
// the scan mode is sent) and saves it under a name ("保存": the values it computed, the name
// and the count). A trial that is not saved is removed again on cancel. It closes itself and
// tells the page whether a mode was saved.
class LedCustomScanModeDlg : public CLedDialog
{
    Q_OBJECT
public:
    explicit LedCustomScanModeDlg(QWidget* parent = nullptr);
    ~LedCustomScanModeDlg() override;

    CLedScreenObj* m_pScreen = nullptr;
    // Starts a command in the owner's list.
    std::function<void(std::unique_ptr<CLedCmdObj>)> m_startCommand;

    int m_nWidthIndex = 2;
    int m_nHeightIndex = 1;
    int m_nScanRows = 0;
    int m_nDataLines = 0;
    int m_nDirection = 0;
    int m_nDriver = 0;
    int m_nRefold = 0;
    QString m_strName;

    void OnDebug();
    void OnSave();
    // The message of the last refusal (empty when none).
    QString LastMessage() const { return m_strMessage; }

    QPushButton* DebugButton() const { return m_debug; }
    QLineEdit* NameEdit() const { return m_name; }
    QButtonGroup* ScanRowButtons() const { return m_rows; }

signals:
    void Closed(bool saved);

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;

private:
    bool Compute(tagScanModeValues& out);
    void Refuse(int textId);
    void Tell(const QString& text);
    void Finish(bool saved);

    int m_nTrialIndex = -1; // the custom number a trial wrote, until saved or removed
    bool m_bClosed = false;
    QString m_strMessage;
    QComboBox* m_width = nullptr;
    QComboBox* m_height = nullptr;
    QButtonGroup* m_rows = nullptr;
    QComboBox* m_lines = nullptr;
    QComboBox* m_direction = nullptr;
    QComboBox* m_driver = nullptr;
    QComboBox* m_refold = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_debug = nullptr;
};
