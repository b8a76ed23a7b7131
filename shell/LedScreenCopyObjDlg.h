#pragma once

#include "forms/LedDialog.h"

class CLedScreenObj;
class CLedScreenObjList;
class QCheckBox;
class QMenu;
class QPoint;
class QTreeWidget;

// The share-programs dialog: a tick per screen (the source screen is not offered) and the
// choice to replace the ticked screens' programs or append to them. On OK every listed
// screen's tree mark holds the tick of its row.
class CLedScreenCopyObjDlg : public CLedDialog
{
    Q_OBJECT
public:
    CLedScreenCopyObjDlg(CLedScreenObjList* list, CLedScreenObj* source, QWidget* parent = nullptr);

    bool IsReplace() const { return m_bReplace; }
    QTreeWidget* List() const { return m_wndList; }
    QCheckBox* ReplaceBox() const { return m_wndReplace; }
    // Ticks or clears every row ("全选" / "不全选" of the rows' context menu).
    void SetAllChecked(bool checked);
    // The rows' context menu for a click at `pos` in the list; none on empty space.
    QMenu* RowMenu(const QPoint& pos);

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override; // the ticks go into the screens' tree marks

private:
    bool m_bReplace = false;
    CLedScreenObjList* m_pList;
    CLedScreenObj* m_pSource;
    QTreeWidget* m_wndList;
    QCheckBox* m_wndReplace;
};
