#pragma once

#include "forms/LedDialog.h"

// The options dialog: three check boxes ("加载字库", "全屏测试", "设置控制卡通讯参数") that
// start unchecked and are neither loaded nor stored; its OK does nothing, Cancel closes it.
class CLedOptConfigDlg : public CLedDialog
{
    Q_OBJECT
public:
    explicit CLedOptConfigDlg(QWidget* parent = nullptr);
};
