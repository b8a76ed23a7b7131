#pragma once

#include "forms/LedDialog.h"

class QButtonGroup;

// The screen test: offers five test patterns; "测试" and "取消" both close it, and the
// chosen pattern goes nowhere.
class CLedScreenTestDlg : public CLedDialog
{
    Q_OBJECT
public:
    explicit CLedScreenTestDlg(QWidget* parent = nullptr);

    QButtonGroup* Patterns() const { return m_patterns; }

private:
    QButtonGroup* m_patterns;
};
