#pragma once

#include "cardsettings/ScreenCharescLogic.h"
#include "comm/commands/CardSearchResult.h"
#include "forms/LedCommandDialog.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class CLedCancelToken;
class CLedScreenObj;
class QComboBox;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The card search of cluster-send mode: finds one card through the card-type search
// (network query, then the serial ports) or every card answering the network card
// search, lists them, and hands a find on as template screens for the screen-parameter
// dialog, or a network card to the relation dialog. Searches run on a worker thread;
// the dialog cannot be closed while one runs.
class ScreenCharescDlg : public CLedCommandDialog
{
    Q_OBJECT
public:
    // Opens the screen-parameter dialog with the template screens of a serial find.
    using CardFoundHandler = std::function<void(QWidget* parent, const std::vector<tagFoundScreen>& screens)>;
    // Opens the relation dialog for the found card in report row `row`.
    using RelateHandler = std::function<void(QWidget* parent, int row, const CLedScreenObj& card)>;

    // `searchScreen`: the cluster-send pane's focused screen, or null. Only its settings are
    // read, here; the search never changes it.
    ScreenCharescDlg(QWidget* parent, const CLedScreenObj* searchScreen);
    ~ScreenCharescDlg() override;

    static void SetCardFoundHandler(CardFoundHandler handler);
    static void SetRelateHandler(RelateHandler handler);

    // The mode combo box: 0 serial, 1 network.
    void SetSearchMode(int mode);
    int SearchMode() const { return m_nSearchMode; }
    // The search button: starts a search unless one runs.
    void StartSearch();
    // Cards found by this dialog's latest search.
    int FoundCards() const { return m_nFoundCards; }
    // The found card's parameters as a screen; null past the found cards.
    const CLedScreenObj* FoundScreen(int index) const;
    QTableWidget* Report() const { return m_pReport; }
    // The relate button: hands the focused row's card to the relation dialog.
    void RelateSelected();

    static constexpr int kMaxFoundScreens = 100;

signals:
    // A search ended (after its rows were added and any message was raised).
    void SearchFinished(int found);

private:
    void ApplyMode();
    void AddRow(const tagCardSearchResult& result);
    void ShowMessage(const QString& text);
    void FinishSerial(bool found, const tagCardSearchResult& result, std::shared_ptr<CLedScreenObj> element);
    void FinishNetwork(const std::vector<tagSearchReply>& replies);
    void OnCardFound();
    void EndSearch();

    std::unique_ptr<CLedScreenObj> m_pSearchScreen; // a copy of the selected screen's settings
    int m_nSearchScreenId = 0;
    tagCardSearchResult m_searchResult;
    std::vector<std::shared_ptr<CLedScreenObj>> m_arrFoundScreens;
    int m_nSearchMode = 0;
    int m_nFoundCards = 0;

    std::thread m_searchThread;
    std::unique_ptr<CLedCancelToken> m_pToken;

    QComboBox* m_pMode = nullptr;
    QTableWidget* m_pReport = nullptr;
    QPushButton* m_pSearch = nullptr;
    QPushButton* m_pRelate = nullptr;
    QProgressBar* m_pBusy = nullptr;
};
