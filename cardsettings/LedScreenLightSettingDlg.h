#pragma once

#include "cardsettings/LedScreenGridDlg.h"

// Brightness of each screen: manual (one level) or timed (up to four groups, each a time
// of day and a level), sent with the brightness command.
class CLedScreenLightSettingDlg : public CLedScreenGridDlg
{
    Q_OBJECT
public:
    explicit CLedScreenLightSettingDlg(QWidget* parent = nullptr);

protected:
    void FillGrid(CLedScreenObj& screen) override;
    void OnGridNotify(CPropertyGridItem* item) override;
    void OnSend() override;

private:
    void ApplyRules();
};
