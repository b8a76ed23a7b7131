#pragma once

#include "cardsettings/LedScreenGridDlg.h"

#include <QDate>

// The deadline of each screen: from that date on the card blanks the screen. Sent with the
// time-limit command; a date outside 2000-2099 is refused, and a date today or past (which
// blanks the screen at once) is sent only after the user agreed.
class CLedScreenTimeLimitSettingDlg : public CLedScreenGridDlg
{
    Q_OBJECT
public:
    explicit CLedScreenTimeLimitSettingDlg(QWidget* parent = nullptr);

    // The day the deadline is compared with (today by default; tests set one).
    void SetToday(const QDate& today) { m_today = today; }

protected:
    void FillGrid(CLedScreenObj& screen) override;
    void OnSend() override;

private:
    QDate m_today;
};
