#pragma once

#include "cardsettings/LedScreenGridDlg.h"

class QLabel;
class QLineEdit;

// Updates the firmware of the selected screen's card. The whole file is read and checked
// before any command: its size, and for packet cards its marker, card type and hardware
// version against what the card reports. Then, after the user confirmed, classic cards get
// the boot command where they need it, and the update command gets the checked bytes. The
// dialog cannot close while a command runs.
class CLedScreenFirewareUpdateDlg : public CLedScreenGridDlg
{
    Q_OBJECT
public:
    explicit CLedScreenFirewareUpdateDlg(QWidget* parent = nullptr);
    ~CLedScreenFirewareUpdateDlg() override;

    // Whether any firmware dialog of the program has a command under way: the program does
    // not end then, as a card cut off mid-update may be left without firmware.
    static bool IsUpdateRunning();

    QString m_strFirmwarePath;
    // Pause between the boot command and the update (ms).
    int m_nBootPauseMs = 1000;

    // Chooses the firmware file as the open button would (tests, openers).
    void SetFirmwarePath(const QString& path);
    QLabel* SoftVersionLabel() const { return m_pSoft; }
    QLabel* HardVersionLabel() const { return m_pHard; }
    QPushButton* VersionButton() const { return m_pVersion; }
    QPushButton* OpenButton() const { return m_pOpen; }

    // Where the file dialog starts (the data folder's Document folder).
    static QString DocumentFolder();

protected:
    void FillGrid(CLedScreenObj&) override {}
    void OnSend() override; // the update

private:
    void OnGetVersion();
    void OnOpenFile();
    // Queries the versions of the screen's card and shows them; false when the query failed.
    bool QueryVersion(CLedScreenObj* screen, int* hardMajor, int* hardMinor, QString* hardText);

    QLineEdit* m_pPath = nullptr;
    QLabel* m_pSoft = nullptr;
    QLabel* m_pHard = nullptr;
    QPushButton* m_pOpen = nullptr;
    QPushButton* m_pVersion = nullptr;
};
