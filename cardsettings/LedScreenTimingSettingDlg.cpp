/*
 * Edits the daily on and off times of a screen in a property grid and sends them to its card.
 * FillGrid ties the rows to the screen's m_powerTimers, and ApplyRules locks the times of groups
 * that are switched off, both after filling and on each grid notification. OnSend reads the same
 * timers, refuses invalid or conflicting ones with a message, and otherwise starts the command.
 */
#include "cardsettings/LedScreenTimingSettingDlg.h"

#include "cardsettings/LedMaintenanceRules.h"
#include "comm/commands/LedPowerOnOffTimingCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/CustomItemTime.h"
#include "forms/PropertyGridWidget.h"
#include "forms/TextFormat.h"
#include "model/LedScreenObj.h"
#include "model/PropertyGrid.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

namespace {

// Indexes m_powerTimers and is added to kPowerGroup1, so the group ids must be consecutive.
constexpr int kGroups = 3;

} // namespace

CLedScreenTimingSettingDlg::CLedScreenTimingSettingDlg(QWidget* parent)
    : CLedScreenGridDlg(parent, TextId::kPowerTimetableDialog)
{}

void CLedScreenTimingSettingDlg::FillGrid(CLedScreenObj& s)
{
    CPropertyGrid* grid = GridWidget()->Grid();
    CPropertyGridItem* category = grid->AddCategory(LoadStr(TextId::kPowerCategory), TextId::kPowerCategory);
    for (int n = 0; n < kGroups; ++n) {
        const int id = TextId::kPowerGroup1 + n;
        // Has to be a reference: the rows keep addresses of its members, and a local copy would be
        // gone at the end of the pass.
        tagPowerTimer& t = s.m_powerTimers[n];
        CPropertyGridItem* group = category->AddChild(CPropertyGridItem::kindBool, id, LoadStr(id));
        group->BindInt(&t.bEnabled);
        // The on and off rows repeat the same two ids in each group, which is why ApplyRules goes
        // through the group's children.
        group->AddChildItem(std::make_shared<CCustomItemTime>(
            TextId::kPowerOnTime, nullptr, &t.dtOn, QStringLiteral("%H:%M"), QStringLiteral("HH:mm")));
        group->AddChildItem(std::make_shared<CCustomItemTime>(
            TextId::kPowerOffTime, nullptr, &t.dtOff, QStringLiteral("%H:%M"), QStringLiteral("HH:mm")));
        group->Expand();
    }
    category->Expand();
    ApplyRules();
}

void CLedScreenTimingSettingDlg::ApplyRules()
{
    for (int n = 0; n < kGroups; ++n) {
        CPropertyGridItem* group = GridWidget()->Grid()->FindItem(TextId::kPowerGroup1 + n);
        if (!group)
            continue;
        // Each group depends on its own switch alone. With group 2 off, its two times become
        // read-only, groups 1 and 3 are unaffected, and the group row stays editable so that it
        // can be switched on again.
        const bool enabled = group->GetIntValue() == 1;
        for (int c = 0; c < group->GetChildCount(); ++c)
            group->GetChild(c)->SetReadOnly(!enabled);
    }
}

void CLedScreenTimingSettingDlg::OnGridNotify(CPropertyGridItem*)
{
    // The read-only flags are updated before the rebuild, which then works from them.
    ApplyRules();
    GridWidget()->Rebuild();
}

void CLedScreenTimingSettingDlg::OnSend()
{
    CLedScreenObj* screen = SelectedScreen();
    if (!screen)
        return;
    const auto& timers = screen->m_powerTimers;
    // An enabled group without valid times would send 0xFF for them.
    const int invalid = CLedMaintenanceRules::InvalidPowerGroup(timers);
    // The index counts from zero and is negative when no group is invalid, while the message
    // counts from one: index 1 is reported as group 2.
    if (invalid >= 0) {
        ShowMessage(this, FormatText(LoadStr(TextId::kPowerTimeInvalid), {QString::number(invalid + 1)}));
        return;
    }
    int a = 0, b = 0;
    // Checked only after validity, since comparing periods needs real times. a and b receive the
    // two groups in conflict; with a = 0 and b = 1 the message shows the on and off times of group
    // 1, then those of group 2.
    if (CLedMaintenanceRules::FindPowerConflict(timers, &a, &b)) {
        const QString f = QStringLiteral("%H:%M");
        ShowMessage(this, FormatText(LoadStr(TextId::kPowerConflict),
                                     {timers[a].dtOn.Format(f), timers[a].dtOff.Format(f),
                                      timers[b].dtOn.Format(f), timers[b].dtOff.Format(f)}));
        return;
    }
    StartCommand(
        std::make_unique<CLedPowerOnOffTimingCmdObj>(screen, CMD_POWER_TIMING, TextId::kPowerTimingSending,
                                                     TextId::kPowerTimingDone, TextId::kPowerTimingFailed));
}
