#pragma once

#include "cardsettings/screenpara/LedScreenParaHost.h"
#include "forms/LedCommandDialog.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class CFieldBinder;
class CKorvelantisDoc;
class CLedCmdObj;
class CLedScreenCommPara;
class CLedScreenGprsPara;
class CLedScreenNetPara;
class CLedScreenNetServerPara;
class CLedScreenObj;
class CLedScreenObjList;
class CLedScreenParaBaseDlg;
class CLedScreenReadPara;
class CLedScreenScanmode;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The screen-parameter dialog: the document's screens in a tree, the parameter pages of the
// selected screen in tabs (display, read-back, at most one communication page, scan), the
// control range of its model, adding and deleting screens, the default screen, sending the
// parameters or the scan mode, and three quick scan presets.
//
// The pages talk to it through ILedScreenParaHost. Every command it or its pages start is in
// its own list; it does not close while one of them, the auto-scan or a read-back runs. A
// screen deleted here takes its commands along.
class CLedScreenParaSettingDlg : public CLedCommandDialog, public ILedScreenParaHost
{
    Q_OBJECT
public:
    explicit CLedScreenParaSettingDlg(QWidget* parent = nullptr);
    ~CLedScreenParaSettingDlg() override;

    CLedScreenObjList* m_pScreenList = nullptr;
    CKorvelantisDoc* m_pDocument = nullptr;
    bool m_bAdvanced = false;

    // A screen named `name` made from `tmpl` (series, model, communication, size and scan),
    // numbered after the screens there are, with one program, at the head of the list;
    // its position (0). Neither the tree nor the document's flag changes.
    int AddScreen(const QString& name, const CLedScreenObj& tmpl);
    CLedScreenObj* SelectedScreen() const { return m_pScreen; }

    // ILedScreenParaHost
    void SelectScreen(CLedScreenObj* screen) override;
    void ShowCardPerformance(CLedScreenObj* screen) override;
    void UpdateCommTab(CLedScreenObj* screen) override;
    void RenameCurrentScreenItem(const QString& text) override;
    void StartCommand(std::unique_ptr<CLedCmdObj> cmd) override;
    // Packet cards on the scan tab (or the scan buttons): the scan mode, at once; otherwise
    // the parameters, after the confirmation.
    void SendScanOrParams(CLedScreenObj* screen, bool scan) override;
    void OnReadBackApplied() override;

    void OnAddScreen();
    void OnDeleteScreen();
    void OnSetDefault();
    void OnLoadParams();
    void OnQuickScanSelChange(int choice);
    void OnQuickLoadScan();
    // Whether a command, the auto-scan or a read-back runs (the dialog does not close).
    bool IsBusy() const override;

    // The preset of a quick-scan choice: (group, mode).
    static std::pair<int, int> QuickScanPreset(int choice);
    // The text id of a card model's control range in a communication mode (0: none): the
    // catalogue's, and for model 9 on the network the network one.
    static int ControlRangeTextId(int model, int commMode);

    QTreeWidget* Tree() const { return m_tree; }
    QTabWidget* Tabs() const { return m_tabs; }
    QLabel* CapabilityLabel() const { return m_capability; }
    QLabel* StatusLabel() const { return m_status; }
    QPushButton* LoadButton() const { return m_load; }
    QComboBox* QuickScanCombo() const { return m_quickCombo; }
    CLedScreenCommPara* DisplayPage() const { return m_display; }
    CLedScreenReadPara* ReadPage() const { return m_read; }
    CLedScreenGprsPara* GprsPage() const { return m_gprs; }
    CLedScreenNetPara* NetPage() const { return m_net; }
    CLedScreenNetServerPara* NetServerPage() const { return m_netServer; }
    CLedScreenScanmode* ScanPage() const { return m_scan; }

protected:
    bool OnInitDialog() override;
    void OnCloseRefused() override;

private:
    void CreatePages();
    std::array<CLedScreenParaBaseDlg*, 6> Pages() const;
    void FillScreenTree();
    void OnTreeSelChanged(QTreeWidgetItem* item);
    void OnTabSelChange();
    QTreeWidgetItem* AddTreeItem(CLedScreenObj* screen);
    CLedScreenObj* ScreenOfItem(QTreeWidgetItem* item) const;
    void DropCommandsOf(int screenId);
    // Confirmations (OK / Cancel), through the message service.
    static bool Confirm(QWidget* parent, const QString& text);

    CLedScreenObj* m_pScreen = nullptr;
    CFieldBinder* m_pBinder;
    CLedScreenCommPara* m_display = nullptr;
    CLedScreenReadPara* m_read = nullptr;
    CLedScreenGprsPara* m_gprs = nullptr;
    CLedScreenNetPara* m_net = nullptr;
    CLedScreenNetServerPara* m_netServer = nullptr;
    CLedScreenScanmode* m_scan = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_capability = nullptr;
    QLabel* m_status = nullptr;
    QComboBox* m_quickCombo = nullptr;
    QPushButton* m_load = nullptr;
};
