#pragma once

#include "forms/LedDialog.h"

#include <functional>

class CLedScreenObj;
class CLedScreenObjList;
class QListWidget;
class QPushButton;

// Links a card found by the card search to one of the document's screens: the screen chosen
// in the list (the first one to begin with) takes the card's model, size, display parameters
// and address, then the screen-parameter dialog opens on it. The dialog stays open for
// another link until it is closed.
class CLedScreenLightRelationDlg : public CLedDialog
{
    Q_OBJECT
public:
    explicit CLedScreenLightRelationDlg(QWidget* parent = nullptr);

    CLedScreenObjList* m_pScreenList = nullptr; // the document's screens
    const CLedScreenObj* m_pFoundScreen = nullptr;
    int m_nFoundIndex = -1; // its row in the search dialog
    // Runs after a link (the screen-parameter dialog); it may add or delete screens.
    std::function<void(CLedScreenObj* linked)> m_onLinked;

    // The card's fields into the screen: the model with its series, the size (64 x 32 when
    // the card reported none it can show) within what the model drives, the display
    // parameters (zero for a colour type the program does not know), network mode and address.
    static void Link(const CLedScreenObj& found, CLedScreenObj& target);

    QListWidget* ScreenList() const { return m_pList; }
    QPushButton* LinkButton() const { return m_pLink; }

protected:
    bool OnInitDialog() override;

private:
    void FillList();
    void OnLink();

    QListWidget* m_pList = nullptr;
    QPushButton* m_pLink = nullptr;
};
