#pragma once

#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

class QPushButton;

// The network-server page (communication mode 5): associates the screen with a card
// connected to this PC's network server, and opens the card network settings.
class CLedScreenNetServerPara : public CLedScreenParaBaseDlg
{
    Q_OBJECT
public:
    explicit CLedScreenNetServerPara(QWidget* parent = nullptr);

    // Takes a connected card's display settings into the screen: its name reduced to a safe
    // file name, its size within the screen model's limits.
    static void Associate(const CLedScreenObj& card, CLedScreenObj& screen);

    QPushButton* SearchButton() const { return m_search; }

protected:
    void BuildPage(QWidget* body) override;

private:
    void OnSearchTerminal();
    void OnNetworkConfig();

    QPushButton* m_search = nullptr;
    QPushButton* m_network = nullptr;
};
