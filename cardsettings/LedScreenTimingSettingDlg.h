#pragma once

#include "cardsettings/LedScreenGridDlg.h"

// The power timetable of each screen: up to three daily periods in which the card switches
// the screen on and off. Sent with the timed-power command once the enabled periods have
// valid times and follow one another in group order within the day.
class CLedScreenTimingSettingDlg : public CLedScreenGridDlg
{
    Q_OBJECT
public:
    explicit CLedScreenTimingSettingDlg(QWidget* parent = nullptr);

protected:
    void FillGrid(CLedScreenObj& screen) override;
    void OnGridNotify(CPropertyGridItem* item) override;
    void OnSend() override;

private:
    void ApplyRules();
};
