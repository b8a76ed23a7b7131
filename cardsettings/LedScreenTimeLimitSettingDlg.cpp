/*
 * Edits the deadline of a screen in a property grid and sends it to the card. FillGrid ties the
 * date row to the screen's own field, and OnSend reads that field, checks it in two stages and
 * starts the command.
 */
#include "cardsettings/LedScreenTimeLimitSettingDlg.h"

#include "cardsettings/LedMaintenanceRules.h"
#include "comm/commands/LedTimeLimitCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/CustomItemTime.h"
#include "forms/PropertyGridWidget.h"
#include "forms/TextFormat.h"
#include "model/LedScreenObj.h"
#include "model/PropertyGrid.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

CLedScreenTimeLimitSettingDlg::CLedScreenTimeLimitSettingDlg(QWidget* parent)
    : CLedScreenGridDlg(parent, TextId::kDeadlineCategory)
{}

void CLedScreenTimeLimitSettingDlg::FillGrid(CLedScreenObj& s)
{
    CPropertyGrid* grid = GridWidget()->Grid();
    CPropertyGridItem* category =
        grid->AddCategory(LoadStr(TextId::kDeadlineCategory), TextId::kDeadlineCategory);
    category->SetDescription(LoadStr(TextId::kDeadlineHelp));
    // The two strings describe one layout in two notations, percent codes and Qt's letters. They
    // have to be changed together, and the mask below with them.
    CPropertyGridItem* date = category->AddChildItem(
        std::make_shared<CCustomItemTime>(TextId::kDeadlineItem, nullptr, &s.m_dtDeadline,
                                          QStringLiteral("%Y/%m/%d"), QStringLiteral("yyyy/MM/dd")));
    date->SetMask(QStringLiteral("0000/00/00"), QStringLiteral("____/__/__"), QLatin1Char('_'));
    date->SetDescription(LoadStr(TextId::kDeadlineHelp));
    category->Expand();
}

void CLedScreenTimeLimitSettingDlg::OnSend()
{
    CLedScreenObj* screen = SelectedScreen();
    if (!screen)
        return;
    const COleDateTime& deadline = screen->m_dtDeadline;
    // Comes before the comparison with today, so a date out of range is refused outright and the
    // user is never asked to confirm it.
    if (!CLedMaintenanceRules::DeadlineInRange(deadline)) {
        ShowMessage(this, LoadStr(TextId::kDeadlineRange));
        return;
    }
    // Without SetToday the system date is taken anew on each send, so a dialog left open past
    // midnight compares with the new day.
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    // The question appears only for a deadline that would blank the screen at once; answering no
    // leaves without sending. A later deadline goes straight to the command.
    if (CLedMaintenanceRules::DeadlineBlanksAtOnce(deadline, today) &&
        !AskYesNo(this, FormatText(LoadStr(TextId::kDeadlineBlanksNow),
                                   {deadline.Format(QStringLiteral("%Y/%m/%d"))})))
        return;
    StartCommand(std::make_unique<CLedTimeLimitCmdObj>(screen, CMD_TIME_LIMIT, TextId::kDeadlineSending,
                                                       TextId::kDeadlineDone, TextId::kDeadlineFailed));
}
