#pragma once

#include "forms/LedDialog.h"

#include <QString>
#include <memory>
#include <vector>

class CLedNetServer;
class CLedScreenObj;
class QLabel;
class QPushButton;
class QTableWidget;

// Lists the cards registered with the network server whose connection is alive, and
// lets the user pick one whose display settings a screen then takes over (the result
// screen). Rows remember their entry by screen id, so an entry that left the registry
// meanwhile is not read.
class CLedSearchOnlineTerminalDlg : public CLedDialog
{
    Q_OBJECT
public:
    struct tagTerminalRow
    {
        QString strName;
        QString strWidth;
        QString strHeight;
        int nScreenId = 0;
    };

    // `server`: the registry to list; null uses the application's current one.
    explicit CLedSearchOnlineTerminalDlg(QWidget* parent, CLedNetServer* server = nullptr);
    ~CLedSearchOnlineTerminalDlg() override;

    // The rows of a registry: its alive entries, from the list's tail towards its head.
    // Liveness is looked at without writing into the card's stream.
    static std::vector<tagTerminalRow> AliveRows(const CLedNetServer& server);

    // Fills the list again ("刷新").
    void Fill();
    // The chosen entry's display settings after OK (name, size, colour, scan and timing).
    const CLedScreenObj& ResultScreen() const { return *m_pResult; }
    // Whether OK took an entry over (false also when the entry had gone by then).
    bool HasResult() const { return m_bHasResult; }
    QTableWidget* List() const { return m_pList; }
    QLabel* CountLabel() const { return m_pCount; }
    QPushButton* OkButton() const { return m_pOk; }

protected:
    void OnOK() override; // takes the chosen row's card over; refused without one

private:
    void UpdateOk();

    CLedNetServer* m_pServer;
    std::unique_ptr<CLedScreenObj> m_pResult;
    bool m_bHasResult = false;
    QTableWidget* m_pList = nullptr;
    QLabel* m_pCount = nullptr;
    QPushButton* m_pOk = nullptr;
};
