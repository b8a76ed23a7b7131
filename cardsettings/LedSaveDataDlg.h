#pragma once

#include "forms/LedCommandDialog.h"
#include "platform/OleDateTime.h"

#include <QStringList>
#include <memory>

class CLedDataCmdObj;
class CLedScreenObj;
class CLedScreenObjList;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;
class QTreeWidget;

// Writes a USB-capable screen's programs as the data file of a removable drive. The tree
// lists the USB-capable screens, the summary shows the selected one's card parameters, the
// drive list offers the removable drives, and "保存" writes the file on a worker thread.
//
// The worker gets its own copies: the data command is made on the interface thread (it
// compiles a snapshot of the screen) and the drive, time and flags are passed by value.
// The dialog cannot close while the worker runs; the outcome shows in the dialog, and a
// failure in a message too.
class CLedSaveDataDlg : public CLedCommandDialog
{
    Q_OBJECT
public:
    explicit CLedSaveDataDlg(QWidget* parent = nullptr);
    ~CLedSaveDataDlg() override;

    CLedScreenObjList* m_pScreenList = nullptr; // set by the opener
    CLedScreenObj* m_pScreen = nullptr;         // the screen being saved
    bool m_bModifyParams = true;
    bool m_bSetClock = true;
    COleDateTime m_timeClock;
    QString m_strDrive;

    // The screen selected when the tree is filled (the first one without it).
    void PreselectScreen(const CLedScreenObj* screen) { m_pPreselect = screen; }

    // The four summary lines of a screen: card and panel, scan, brightness, power groups.
    static QStringList SummaryTexts(const CLedScreenObj& screen);

    void FillUsbScreenTree();
    void FillDriveList();
    void ShowScreenSummary();
    void OnSave();

    // The save's worker runs.
    bool IsBusy() const override { return m_pSaveThread != nullptr || CLedCommandDialog::IsBusy(); }
    // 1 when the last save wrote its file, 0 when it failed, -1 before any save.
    int LastResult() const { return m_nLastResult; }

    QTreeWidget* ScreenTree() const { return m_pTree; }
    QComboBox* DriveCombo() const { return m_pDrive; }
    QDateTimeEdit* ClockEdit() const { return m_pClock; }
    QPushButton* SaveButton() const { return m_pSave; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QPushButton* RefreshButton() const { return m_pRefresh; }
    QProgressBar* ProgressBar() const { return m_pProgress; }
    QLabel* SummaryLabel(int line) const { return m_apSummary[line]; }
    QLabel* StatusLabel() const { return m_pStatus; }

signals:
    void SaveFinished(int result);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override; // Enter saves; the dialog stays

private:
    CLedScreenObj* SelectedScreen() const;
    CLedScreenObj* ScreenById(int id) const;
    void OnSaveEnded();
    void ShowProgress();
    void UpdateButtons();

    QTreeWidget* m_pTree = nullptr;
    QLabel* m_apSummary[4] = {};
    QComboBox* m_pDrive = nullptr;
    QPushButton* m_pRefresh = nullptr;
    QCheckBox* m_pModifyParams = nullptr;
    QCheckBox* m_pSetClock = nullptr;
    QDateTimeEdit* m_pClock = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pSave = nullptr;
    QPushButton* m_pCancel = nullptr;
    QTimer* m_pProgressTimer = nullptr;

    const CLedScreenObj* m_pPreselect = nullptr;
    QThread* m_pSaveThread = nullptr; // the running save, or null
    std::unique_ptr<CLedDataCmdObj> m_pCmd;
    int m_nSaveResult = 0; // written by the worker, read after it ended
    int m_nSavingScreenId = 0;
    QString m_strSavingDrive;
    int m_nLastResult = -1;
};
