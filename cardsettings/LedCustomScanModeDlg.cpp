/*
 * Computes a scan mode from the dialog's fields, tries it on a card and saves it. Debug and save
 * both go through Compute, which reads the controls and reports a refusal, then store the values
 * under the number equal to the current count of custom modes. A trial leaves that count alone and
 * remembers its number in m_nTrialIndex; saving takes the number over, while cancelling or
 * destroying the dialog removes the values. Save and cancel both end in Finish, which closes the
 * dialog and emits Closed.
 */
#include "cardsettings/LedCustomScanModeDlg.h"

#include "cardsettings/LedNetPageHooks.h"
#include "comm/commands/LedSetScanModeCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "model/ScanModeFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

LedCustomScanModeDlg::LedCustomScanModeDlg(QWidget* parent) : CLedDialog(parent)
{
    setObjectName(QStringLiteral("customScanDlg"));
    setWindowFlag(Qt::Window);
    // The dialog is deleted when it closes, so it must be created with new and not used by its
    // owner afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    SetCaptionId(TextId::kCustomScanTitle);
    m_strName = LoadStr(TextId::kCustomScan);
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    // Captures f by reference: each row goes into whichever form layout f points to at the time of
    // the call.
    auto combo = [&](const char* name, int label, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        auto* l = new QLabel(this);
        SetTextId(l, label);
        f->addRow(l, c);
        return c;
    };
    m_width = combo("moduleWidth", TextId::kModuleWidthLabel, {"8", "16", "32", "64"});
    m_height = combo("moduleHeight", TextId::kModuleHeightLabel, {"8", "16", "32"});
    v->addLayout(f);
    auto* rows = new QGroupBox(this);
    SetTextId(rows, TextId::kScanRowsGroup);
    auto* rh = new QHBoxLayout(rows);
    m_rows = new QButtonGroup(this);
    // The order fixes the button ids 0 to 3, which are exchanged with m_nScanRows and handed to
    // the computation as nScanRowsIndex. Reordering the entries changes the mode that is computed.
    const int rowIds[] = {TextId::kScanRows8, TextId::kScanRows4, TextId::kScanRows2, TextId::kScanStatic};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(rows);
        r->setObjectName(QStringLiteral("rows%1").arg(i));
        SetTextId(r, rowIds[i]);
        m_rows->addButton(r, i);
        rh->addWidget(r);
    }
    v->addWidget(rows);
    auto* f2 = new QFormLayout;
    v->addLayout(f2);
    // From here combo fills the second form, below the scan-row group; without the swap these rows
    // would join the first one.
    std::swap(f, f2);
    m_lines = combo("dataLines", TextId::kDataLinesLabel, {"1", "2"});
    m_direction = combo("direction", TextId::kDataDirectionLabel, {});
    SetItemTextIds(m_direction, {TextId::kSnakeDown, TextId::kSnakeUp});
    m_driver = combo("driverPoints", TextId::kDriverPointsLabel, {"8", "16"});
    m_refold = combo("refold", TextId::kRefoldLabel, {});
    SetItemTextIds(m_refold, {TextId::kRefoldNone, TextId::kRefold32});
    auto* nameGroup = new QGroupBox(this);
    SetTextId(nameGroup, TextId::kCustomNameGroup);
    m_name = new QLineEdit(nameGroup);
    m_name->setObjectName(QStringLiteral("customName"));
    (new QVBoxLayout(nameGroup))->addWidget(m_name);
    v->addWidget(nameGroup);
    auto* buttons = new QDialogButtonBox(this);
    auto* save = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("save"));
    SetTextId(save, TextId::kSaveButton);
    m_debug = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    m_debug->setObjectName(QStringLiteral("debug"));
    SetTextId(m_debug, TextId::kDebugButton);
    auto* cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetTextId(cancel, TextId::kButtonCancel);
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedDialog::reject);
    connect(m_debug, &QPushButton::clicked, this, &LedCustomScanModeDlg::OnDebug);
}

LedCustomScanModeDlg::~LedCustomScanModeDlg()
{
    // Destroyed without an answer (the application ends): the trial goes.
    if (!m_bClosed && m_nTrialIndex >= 0)
        CScanModeFile::RemoveCustomValues(m_nTrialIndex);
}

void LedCustomScanModeDlg::DoDataExchange(CDataExchange& dx)
{
    dx.ComboIndex(m_width, m_nWidthIndex);
    dx.ComboIndex(m_height, m_nHeightIndex);
    dx.Radio(m_rows, m_nScanRows);
    dx.ComboIndex(m_lines, m_nDataLines);
    dx.ComboIndex(m_direction, m_nDirection);
    dx.ComboIndex(m_driver, m_nDriver);
    dx.ComboIndex(m_refold, m_nRefold);
    dx.Text(m_name, m_strName);
}

void LedCustomScanModeDlg::Refuse(int textId)
{
    Tell(LoadStr(textId));
}

void LedCustomScanModeDlg::Tell(const QString& text)
{
    m_strMessage = text;
    CLedNetPageHooks::ShowMessage(this, m_strMessage);
}

// Fills `out` and returns true only when the fields could be read and the rules accept them.
// Otherwise the caller just returns: a refusal by the rules has already been shown.
bool LedCustomScanModeDlg::Compute(tagScanModeValues& out)
{
    if (!UpdateData(true))
        return false;
    tagCustomScanInput in;
    in.nHeightIndex = m_nHeightIndex;
    in.nScanRowsIndex = m_nScanRows;
    in.nDataLinesIndex = m_nDataLines;
    in.nDirection = m_nDirection;
    in.nDriverIndex = m_nDriver;
    in.nRefoldIndex = m_nRefold;
    in.bMirror = m_pScreen && m_pScreen->m_nDataType == 1;
    switch (CCustomScanMode::Compute(in, out)) {
    case CCustomScanMode::Ok: return true;
    case CCustomScanMode::RefoldDriver8: Refuse(TextId::kCustomRefoldDriver8); return false;
    default: Refuse(TextId::kCustomRuleTooLong); return false;
    }
}

void LedCustomScanModeDlg::OnDebug()
{
    m_strMessage.clear();
    tagScanModeValues v;
    // The screen is tested before Compute, so without a usable screen the fields are not read and
    // no message appears.
    if (!m_pScreen || m_pScreen->m_nCardSeries == 0 || !Compute(v))
        return;
    // Custom numbers start at 0, so the count is the first free one: with 3 saved modes the trial
    // is written as number 3. As the count stays 3, another trial overwrites the same values.
    const int n = CScanModeFile::CustomCount();
    if (n >= CScanModeFile::kMaxCustomModes) {
        Refuse(TextId::kCustomModesFull);
        return;
    }
    QString why;
    if (!CScanModeFile::WriteCustomValues(n, v, &why)) {
        Tell(why);
        return;
    }
    // Noted only after the write succeeded, so cancel has nothing to remove after a failed one.
    m_nTrialIndex = n;
    // The screen must hold the trial mode before the command is made from it.
    CScanModeFile::ApplyScanMode(*m_pScreen, CScanModeFile::kCustomGroup, n);
    if (m_startCommand)
        m_startCommand(
            std::make_unique<CLedSetScanModeCmdObj>(m_pScreen, CMD_SET_SCAN_MODE, TextId::kScanModeLoading,
                                                    TextId::kScanModeLoaded, TextId::kScanModeLoadFailed));
}

void LedCustomScanModeDlg::OnSave()
{
    m_strMessage.clear();
    tagScanModeValues v;
    if (!m_pScreen || !Compute(v))
        return;
    // Values are computed before the name is checked, so a rule refusal is reported first. Every
    // refusal returns with the dialog open and any earlier trial still remembered.
    if (!CScanModeFile::IsValidCustomName(m_strName)) {
        Refuse(TextId::kCustomNameInvalid);
        return;
    }
    // The limit first: the names are looked at only when there is room for another.
    const int n = CScanModeFile::CustomCount();
    if (n >= CScanModeFile::kMaxCustomModes) {
        Refuse(TextId::kCustomModesFull);
        return;
    }
    if (CScanModeFile::IsCustomNameTaken(m_strName)) {
        Refuse(TextId::kCustomNameTaken);
        return;
    }
    QString why;
    // Normally n is also the trial's number, and its values are replaced by those computed now,
    // which may differ if fields were changed since.
    if (!CScanModeFile::SaveCustomMode(n, m_strName, v, &why)) {
        Tell(why);
        return;
    }
    // The numbers differ only when the count has changed since the trial. When they are equal,
    // removing the trial would delete the mode just saved.
    if (m_nTrialIndex >= 0 && m_nTrialIndex != n && !CScanModeFile::RemoveCustomValues(m_nTrialIndex, &why))
        Tell(why); // the mode is saved; only the trial's values stay behind
    // Must be cleared before closing, or later cleanup could remove values that now belong to a
    // saved mode.
    m_nTrialIndex = -1;
    CScanModeFile::ApplyScanMode(*m_pScreen, CScanModeFile::kCustomGroup, n);
    Finish(true);
}

void LedCustomScanModeDlg::OnOK()
{
    // Closing is left to OnSave, so a refused save keeps the dialog and its entries.
    OnSave();
}

void LedCustomScanModeDlg::OnCancel()
{
    QString why;
    if (m_nTrialIndex >= 0 && !CScanModeFile::RemoveCustomValues(m_nTrialIndex, &why))
        Tell(why); // beyond the count, the trial's values do no harm; the user is told
    m_nTrialIndex = -1;
    Finish(false);
}

void LedCustomScanModeDlg::Finish(bool saved)
{
    // Set first, so that the destructor leaves the stored values alone after a regular close.
    m_bClosed = true;
    // Ending the dialog deletes it later (it deletes itself on close).
    EndDialog(saved ? QDialog::Accepted : QDialog::Rejected);
    emit Closed(saved);
}
