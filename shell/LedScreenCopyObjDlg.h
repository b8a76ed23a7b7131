#pragma once

#include "forms/LedDialog.h"

class CLedScreenObj;
class CLedScreenObjList;
class QButtonGroup;
class QMenu;
class QPoint;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// The share-programs dialog ("共享节目"): a tick per screen (the source screen is not offered),
// and the choice between adding the shared programs after the ticked screens' existing ones
// ("添加到现有的节目之后", the default) and overwriting them ("覆盖显示屏现有的节目"). "共享"
// puts every listed screen's tick into its tree mark and closes; "取消" changes nothing.
class CLedScreenCopyObjDlg : public CLedDialog
{
    Q_OBJECT
public:
    CLedScreenCopyObjDlg(CLedScreenObjList* list, CLedScreenObj* source, QWidget* parent = nullptr);

    // 0: add after the existing programs, 1: overwrite them (read after the dialog closed).
    int ShareMode() const { return m_nShareMode; }
    bool IsReplace() const { return m_nShareMode == 1; }
    QTreeWidget* List() const { return m_wndList; }
    QRadioButton* AppendRadio() const { return m_wndAppend; }
    QRadioButton* OverwriteRadio() const { return m_wndOverwrite; }
    QPushButton* ShareButton() const { return m_wndShare; }
    // Ticks or clears every row ("全选" / "不全选" of the rows' context menu).
    void SetAllChecked(bool checked);
    // The rows' context menu for a click at `pos` in the list; none on empty space.
    QMenu* RowMenu(const QPoint& pos);

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override; // the ticks go into the screens' tree marks

private:
    int m_nShareMode = 0;
    CLedScreenObjList* m_pList;
    CLedScreenObj* m_pSource;
    QTreeWidget* m_wndList;
    QRadioButton* m_wndAppend;
    QRadioButton* m_wndOverwrite;
    QButtonGroup* m_groupMode;
    QPushButton* m_wndShare;
};
