/*
 * Drives a firmware update for the screen chosen in the inherited tree, with the base dialog's
 * grid swapped for a panel of file path and versions. Choosing a file stores only its path;
 * sending loads and checks it, queries the card's versions when the series is not 0, asks the
 * user, runs a boot step where the rules want one, and then starts the update. The query and the
 * boot step hold their caller in RunAndWait because their results decide whether to go on, while
 * the update is started and left running. A list of living dialogs lets the rest of the program
 * ask whether one is busy.
 */
#include "cardsettings/LedScreenFirewareUpdateDlg.h"

#include "cardsettings/LedMaintenanceRules.h"
#include "comm/commands/LedFirmwareFile.h"
#include "comm/commands/LedGetFirewareVersionCmdObj.h"
#include "comm/commands/LedUpdateFirewareCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedStatusCodes.h"
#include "forms/FileDialogs.h"
#include "forms/LedWidgetText.h"
#include "forms/TextFormat.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QDir>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The firmware dialogs that exist (interface thread only).
QList<const CLedScreenFirewareUpdateDlg*>& Dialogs()
{
    // Built on the first call, so the list exists before a dialog registers itself, whatever the
    // order of static initialisation.
    static QList<const CLedScreenFirewareUpdateDlg*> dialogs;
    return dialogs;
}

// The minor number is padded to two digits: 3 and 7 give "V3.07", 3 and 12 give "V3.12".
QString VersionText(int major, int minor)
{
    return QStringLiteral("V%1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

} // namespace

CLedScreenFirewareUpdateDlg::CLedScreenFirewareUpdateDlg(QWidget* parent)
    : CLedScreenGridDlg(parent, TextId::kMenuFirmware)
{
    auto* panel = new QWidget(this);
    m_pPath = new QLineEdit(panel);
    m_pPath->setReadOnly(true);
    m_pOpen = new QPushButton(panel);
    SetTextId(m_pOpen, TextId::kOpenFirmwareButton);
    m_pOpen->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    m_pOpen->setAutoDefault(false);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_pPath, 1);
    pathRow->addWidget(m_pOpen);
    auto* softCaption = new QLabel(panel);
    SetTextId(softCaption, TextId::kSoftwareVersion);
    auto* hardCaption = new QLabel(panel);
    SetTextId(hardCaption, TextId::kHardwareVersion);
    m_pSoft = new QLabel(panel);
    m_pHard = new QLabel(panel);
    m_pVersion = new QPushButton(panel);
    SetTextId(m_pVersion, TextId::kGetVersionButton);
    m_pVersion->setAutoDefault(false);
    auto* versions = new QFormLayout;
    versions->addRow(softCaption, m_pSoft);
    versions->addRow(hardCaption, m_pHard);
    auto* warning = new QLabel(panel);
    SetTextId(warning, TextId::kFirmwareWarning);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(pathRow);
    layout->addLayout(versions);
    layout->addWidget(m_pVersion, 0, Qt::AlignLeft);
    layout->addStretch(1);
    layout->addWidget(warning);
    // The hidden grid stays alive: the base still resets and rebuilds it when the selection
    // changes, and it stays empty because FillGrid adds nothing here.
    ReplaceGrid(panel);
    SetTextId(SendButton(), TextId::kUpdateFirmwareButton);
    SendButton()->setIcon(QIcon::fromTheme(QStringLiteral("system-software-update")));

    connect(m_pOpen, &QPushButton::clicked, this, [this] { OnOpenFile(); });
    connect(m_pVersion, &QPushButton::clicked, this, [this] { OnGetVersion(); });
    // Paired with the removal in the destructor, so IsUpdateRunning does not walk over a deleted
    // dialog.
    Dialogs().append(this);
}

CLedScreenFirewareUpdateDlg::~CLedScreenFirewareUpdateDlg()
{
    Dialogs().removeAll(this);
}

// A version query or a boot step counts here as much as the update itself, since the test is
// whether the dialog is busy.
bool CLedScreenFirewareUpdateDlg::IsUpdateRunning()
{
    for (const CLedScreenFirewareUpdateDlg* dlg : Dialogs()) {
        if (dlg->IsBusy())
            return true;
    }
    return false;
}

QString CLedScreenFirewareUpdateDlg::DocumentFolder()
{
    return DataPath(QStringLiteral("Document"));
}

void CLedScreenFirewareUpdateDlg::SetFirmwarePath(const QString& path)
{
    // The member keeps the path as given, for loading; only the text field gets the platform's
    // separators.
    m_strFirmwarePath = path;
    m_pPath->setText(QDir::toNativeSeparators(path));
}

void CLedScreenFirewareUpdateDlg::OnOpenFile()
{
    CLedScreenObj* screen = SelectedScreen();
    if (!screen)
        return;
    // The file filter depends on the card model, which is why a screen must be selected before the
    // file dialog opens.
    const QString pattern = CLedMaintenanceRules::FirmwareFilter(screen->m_nCardModel);
    const QString path =
        FileDialogs::OpenFileName(this, LoadStr(TextId::kOpenFirmwareButton), DocumentFolder(),
                                  QStringLiteral("%1 (%2)").arg(LoadStr(TextId::kFirmwareFiles), pattern));
    // Cancelling gives an empty path, and the file chosen earlier then stays in force.
    if (!path.isEmpty())
        SetFirmwarePath(path);
}

// Each of the three output pointers may be null. On failure neither they nor the labels are
// touched, so the labels keep the last versions read.
bool CLedScreenFirewareUpdateDlg::QueryVersion(CLedScreenObj* screen, int* hardMajor, int* hardMinor,
                                               QString* hardText)
{
    CLedCmdObj* kept = nullptr;
    if (RunAndWait(
            std::make_unique<CLedGetFirewareVersionCmdObj>(screen, CMD_GET_VERSION, TextId::kVersionSending,
                                                           TextId::kVersionDone, TextId::kVersionFailed),
            &kept) != 1)
        return false;
    // The kept pointer is the command created just above, hence the cast to its class. The dialog
    // owns it, so it must not be deleted here.
    auto* v = static_cast<CLedGetFirewareVersionCmdObj*>(kept);
    // The captions beside the values name them: the values alone, in no language.
    m_pSoft->setText(VersionText(v->m_nSoftMajor, v->m_nSoftMinor));
    m_pHard->setText(VersionText(v->m_nHardMajor, v->m_nHardMinor));
    if (hardMajor)
        *hardMajor = v->m_nHardMajor;
    if (hardMinor)
        *hardMinor = v->m_nHardMinor;
    if (hardText)
        *hardText = VersionText(v->m_nHardMajor, v->m_nHardMinor);
    return true;
}

void CLedScreenFirewareUpdateDlg::OnGetVersion()
{
    // UpdateSendState does not disable this button, so a click during a running command has to be
    // dropped here.
    if (IsBusy())
        return;
    if (CLedScreenObj* screen = SelectedScreen())
        QueryVersion(screen, nullptr, nullptr, nullptr);
}

void CLedScreenFirewareUpdateDlg::OnSend()
{
    // The send button stays enabled while a command runs, so a second update is refused here.
    if (IsBusy())
        return;
    if (m_strFirmwarePath.isEmpty()) {
        GetNotifier()->StatusCode(0, LEDMSG_OPEN_FIRMWARE_FILE);
        return;
    }
    CLedScreenObj* screen = SelectedScreen();
    if (!screen)
        return;
    const int series = screen->m_nCardSeries;
    // The whole file, checked before any command: what is checked is what is sent.
    CLedFirmwareFile firmware;
    // Each outcome but Ok leaves before anything has gone to the card. Empty and oversized files
    // share one text, which names the path.
    switch (firmware.Load(m_strFirmwarePath, series)) {
    case CLedFirmwareFile::Ok: break;
    case CLedFirmwareFile::BadFormat: GetNotifier()->StatusCode(0, LEDMSG_FIRMWARE_FORMAT); return;
    case CLedFirmwareFile::Empty:
    case CLedFirmwareFile::TooLarge:
        ShowMessage(this, FormatText(LoadStr(TextId::kFirmwareSize), {m_strFirmwarePath}));
        return;
    default: ShowMessage(this, FormatText(LoadStr(TextId::kFirmwareUnreadable), {m_strFirmwarePath})); return;
    }
    // The dashes remain in the question for series 0, where neither the card is queried nor the
    // file header checked.
    QString cardHardware = QStringLiteral("—");
    QString fileHardware = QStringLiteral("—");
    if (series != 0) {
        int major = 0, minor = 0;
        if (!QueryVersion(screen, &major, &minor, &cardHardware))
            return; // the query reports its own failure
        // The result serves twice: Ok lets the file pass, and another value is itself the status
        // code shown to the user.
        const int check = firmware.CheckHeader(series, screen->GetCardTypeCode(), major, minor);
        if (check != CLedFirmwareFile::Ok) {
            GetNotifier()->StatusCode(0, check);
            return;
        }
        // The casts keep high bytes positive: where char is signed, a byte of 200 would otherwise
        // be shown as -56.
        fileHardware = VersionText(quint8(firmware.Bytes()[5]), quint8(firmware.Bytes()[6]));
    }
    // Asked after the checks, so the question can show both hardware versions; declining leaves
    // with no boot or update command sent.
    if (!AskYesNo(this, FormatText(LoadStr(TextId::kFirmwareConfirm),
                                   {screen->m_strName, screen->GetModelName(), cardHardware, fileHardware})))
        return;
    // The update follows only if the boot command returns 1; otherwise the card gets no firmware
    // data.
    if (CLedMaintenanceRules::NeedsBootStep(series, screen->m_nCardModel, screen->m_nCommMode)) {
        if (RunAndWait(std::make_unique<CLedUpdateFirewareCmdObj>(screen, CMD_UPDATE_BOOT,
                                                                  TextId::kBootSending, TextId::kBootDone,
                                                                  TextId::kBootFailed, QString())) != 1)
            return;
        // RunAndWait has already put back the earlier waiting state, so the pause marks the dialog
        // as working itself; otherwise it could be closed between the two commands.
        SetWaiting(true);
        QEventLoop pause;
        QTimer::singleShot(m_nBootPauseMs, &pause, &QEventLoop::quit);
        // Painting and timers go on during the pause, while key presses and clicks are held back
        // until the loop has ended.
        pause.exec(QEventLoop::ExcludeUserInputEvents);
        SetWaiting(false);
    }
    // Does not wait for the result: the base keeps the command and polls it, and the close button
    // comes back when it has finished.
    StartCommand(std::make_unique<CLedUpdateFirewareCmdObj>(screen, CMD_UPDATE_FIRMWARE,
                                                            TextId::kFirmwareSending, TextId::kFirmwareDone,
                                                            TextId::kFirmwareFailed, firmware));
}
