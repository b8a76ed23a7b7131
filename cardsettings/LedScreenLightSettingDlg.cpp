/*
 * Edits a screen's brightness settings in a property grid and sends them to its card. FillGrid
 * ties the rows to the fields of the screen, so OnSend has no values to collect and passes just
 * the selected screen to the command. ApplyRules decides which rows are hidden or read-only; it
 * runs once when the grid is filled and again on each grid notification.
 */
#include "cardsettings/LedScreenLightSettingDlg.h"

#include "comm/commands/LedLightCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/CustomItemSlider.h"
#include "forms/CustomItemTime.h"
#include "forms/PropertyGridWidget.h"
#include "model/LedScreenObj.h"
#include "model/PropertyGrid.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

namespace {

// Indexes the brightness arrays of the screen and is added to kBrightnessGroup1, so the arrays
// need at least this many elements and the group ids must be consecutive.
constexpr int kGroups = 4;

} // namespace

CLedScreenLightSettingDlg::CLedScreenLightSettingDlg(QWidget* parent)
    : CLedScreenGridDlg(parent, TextId::kBrightnessDialog)
{}

// The rows receive addresses of fields in s, so s has to stay alive while the grid uses them.
void CLedScreenLightSettingDlg::FillGrid(CLedScreenObj& s)
{
    CPropertyGrid* grid = GridWidget()->Grid();
    CPropertyGridItem* category =
        grid->AddCategory(LoadStr(TextId::kBrightnessCategory), TextId::kBrightnessCategory);
    CPropertyGridItem* mode = category->AddChild(CPropertyGridItem::kindOption, TextId::kBrightnessModeItem,
                                                 LoadStr(TextId::kBrightnessModeItem));
    // ApplyRules tests for these option values: 0 is timed, 1 is manual.
    mode->AddOption(LoadStr(TextId::kBrightnessTimed), 0);
    mode->AddOption(LoadStr(TextId::kBrightnessManual), 1);
    mode->BindInt(&s.m_nBrightnessMode);
    for (int n = 0; n < kGroups; ++n) {
        // One number serves as both text id and item id. Group n = 2 is created as
        // kBrightnessGroup1 + 2, and ApplyRules finds it again under the same sum.
        const int id = TextId::kBrightnessGroup1 + n;
        CPropertyGridItem* group = category->AddChild(CPropertyGridItem::kindBool, id, LoadStr(id));
        group->BindInt(&s.m_abBrightnessPoint[n]);
        group->AddChildItem(
            std::make_shared<CCustomItemTime>(TextId::kBrightnessTime, nullptr, &s.m_adtBrightnessTime[n],
                                              QStringLiteral("%H:%M"), QStringLiteral("HH:mm")));
        // The time and level rows have the same ids in all four groups, so a search by id cannot
        // tell them apart; ApplyRules reaches them through their group.
        CPropertyGridItem* level = group->AddChildItem(std::make_shared<CCustomItemSlider>(
            TextId::kBrightnessLevel, s.m_anBrightnessLevel[n], &s.m_anBrightnessLevel[n]));
        level->SetDescription(LoadStr(TextId::kBrightnessLevelHelp));
        group->Expand();
    }
    CPropertyGridItem* manual = category->AddChildItem(std::make_shared<CCustomItemSlider>(
        TextId::kBrightnessManualLevel, s.m_nBrightnessFixed, &s.m_nBrightnessFixed));
    manual->SetDescription(LoadStr(TextId::kBrightnessLevelHelp));
    category->Expand();
    // Runs last because it looks rows up by id and silently skips those not yet added.
    ApplyRules();
}

void CLedScreenLightSettingDlg::ApplyRules()
{
    CPropertyGrid* grid = GridWidget()->Grid();
    CPropertyGridItem* mode = grid->FindItem(TextId::kBrightnessModeItem);
    if (!mode)
        return;
    const bool manual = mode->GetIntValue() == 1;
    for (int n = 0; n < kGroups; ++n) {
        CPropertyGridItem* group = grid->FindItem(TextId::kBrightnessGroup1 + n);
        if (!group)
            continue;
        // Hiding follows the mode, read-only follows the group's own switch. In timed mode with
        // group 2 off, its time and level stay visible but locked, while the group row itself is
        // left editable so that it can be switched on again.
        group->SetHidden(manual);
        const bool inUse = group->GetIntValue() == 1;
        for (int c = 0; c < group->GetChildCount(); ++c)
            group->GetChild(c)->SetReadOnly(!inUse);
    }
    if (CPropertyGridItem* level = grid->FindItem(TextId::kBrightnessManualLevel))
        level->SetHidden(!manual);
}

void CLedScreenLightSettingDlg::OnGridNotify(CPropertyGridItem*)
{
    // The flags are set first, so the rebuild works from the new ones.
    ApplyRules();
    GridWidget()->Rebuild();
}

void CLedScreenLightSettingDlg::OnSend()
{
    CLedScreenObj* screen = SelectedScreen();
    if (!screen)
        return;
    StartCommand(std::make_unique<CLedLightCmdObj>(screen, CMD_LIGHT, TextId::kLightSending,
                                                   TextId::kLightDone, TextId::kLightFailed));
}
