#pragma once

#include "forms/LedCommandDialog.h"

#include <QString>
#include <functional>
#include <memory>
#include <thread>

class CLedCancelToken;
class CLedScreenObj;
class QComboBox;
class QLabel;
class QPushButton;

// The card communication parameters of one screen over its serial line: reads and sets the
// card's address, changes its baud rate and time-out, and searches the PC's serial ports for
// the card. Every exchange runs on a worker thread with the communication layer's bounded
// waits and touches no widget; its outcome comes back queued to the interface thread. One
// exchange at a time; the dialog cannot be closed while one runs ("停止" ends a search).
// Outcomes are the screen's status, as the card commands report them.
class CLedScreenAddSetDlg : public CLedCommandDialog
{
    Q_OBJECT
public:
    CLedScreenAddSetDlg(QWidget* parent, CLedScreenObj* screen);
    ~CLedScreenAddSetDlg() override;

    void OnSetAddress();
    void OnGetAddress();
    void OnSetBaud();
    void OnSetTimeout();
    // "获取" starts the search, "停止" stops it.
    void OnSearch();
    // Whether the screen was changed: its baud rate after a confirmed change, or its card
    // parameters after a search found the card.
    bool ScreenChanged() const { return m_bScreenChanged; }

    int PortIndex() const { return m_nPortIndex; }
    int BaudIndex() const { return m_nBaudIndex; }
    int AddressIndex() const { return m_nAddressIndex; }
    QComboBox* PortCombo() const { return m_port; }
    QComboBox* BaudCombo() const { return m_baud; }
    QComboBox* AddressCombo() const { return m_address; }
    QComboBox* NewBaudCombo() const { return m_newBaud; }
    QComboBox* TimeoutCombo() const { return m_timeout; }
    QPushButton* SearchButton() const { return m_search; }
    QLabel* StatusLabel() const { return m_status; }

signals:
    // An exchange ended and its outcome was reported.
    void ExchangeFinished();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // What an exchange gave: its value (0 or less: failed), and for a failure the port that
    // refused to open and why (errno; 0 when the port opened).
    struct tagOutcome
    {
        int value = 0;
        int openError = 0;
        QString device;
        bool probed = false; // the work looked at the ports itself
    };
    using Work = std::function<tagOutcome(const QString& device, const CLedCancelToken* stop)>;
    // Runs `work` on the worker thread with the device of the chosen port; `done` gets the
    // outcome on the interface thread.
    void Run(const Work& work, const std::function<void(const tagOutcome&)>& done);
    void Report(int textId);
    void ReportText(const QString& text);
    // The failure text, or the permission text when the port refused the user.
    void ReportFailure(int textId, const tagOutcome& outcome);
    void SetButtonsEnabled(bool enabled);
    void EndWork();
    bool IsPacketCard() const;

    CLedScreenObj* m_pScreen;
    int m_nPortIndex = 0;
    int m_nBaudIndex = 0;
    int m_nAddressIndex = 0;
    int m_nNewBaudIndex = 2;
    int m_nTimeoutIndex = 1;

    bool m_bSearching = false;
    bool m_bScreenChanged = false;
    std::unique_ptr<CLedCancelToken> m_pToken;
    std::thread m_worker;

    QComboBox* m_port;
    QComboBox* m_baud;
    QComboBox* m_address;
    QComboBox* m_newBaud;
    QComboBox* m_timeout;
    QPushButton* m_setAddress;
    QPushButton* m_getAddress;
    QPushButton* m_setBaud;
    QPushButton* m_setTimeout;
    QPushButton* m_search;
    QLabel* m_status;
};
