#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class CKorvelantisDoc;
class CLedAreaObj;
class CLedCancelToken;
class CLedScreenObj;
class CLedScreenObjList;
class QWidget;

// The dialogs the main window opens but other parts of the program build.
enum class LedDialogKind
{
    ScreenPara,      // screen parameters (behind the access-code prompt)
    Mac,             // MAC address (behind the access-code prompt)
    CommPara,        // card communication parameters (behind the access-code prompt)
    Brightness,      // brightness
    PowerTimetable,  // timed power on and off
    Deadline,        // deadline (behind the access-code prompt)
    Firmware,        // firmware update
    UsbCardType,     // the USB card type chooser; OK sets the screen's model and series
    UsbSaveData,     // USB-drive export
    CardSearch,      // the card search dialog, for `screen` as its target
    OnlineTerminals, // the cards registered with the network server
    Voice,           // voice module of `screen`
    ModifyLocalIp,   // the PC's own network address
    TipOfDay,
    TipSetting, // the tip pane's text
    CloseOption,
    About,
    Options,
    FoundCardLink,   // copies the found card (`templateScreens[0]`) into the screen chosen in its list,
                     // then opens ScreenPara
    NetSettings,     // card network settings for `screen`'s card series; re-addresses `screen` on OK
                     // only when its card confirmed the new address
    GprsServer,      // GPRS server settings: [GPRS] with `ownGprsServer`, else [RZ_GPRS]
    ScreenTest,      // screen test (behind the access-code prompt)
    TableEditor,     // the table editor on `*filePath` for `area`; `*filePath` is then the path it saved to
    RichTextEditor,  // the rich-text editor on `*filePath` for `area`, pages of `formatSize`; a new
                     // file is made on its first save; `*filePath` is then the path it saved to
                     // (unchanged when nothing was saved) and `*textVAlign` the alignment chosen
    AnimationEditor, // the animated-text editor on `*filePath` (`newFile`: a new file, written on
                     // closing once changed) at the canvas `formatSize`; `*filePath` is then the
                     // path it saved to
};

// What an opener gets. Pointers may be null (no current screen).
struct LedDialogRequest
{
    QWidget* parent = nullptr;
    CKorvelantisDoc* doc = nullptr;
    CLedScreenObjList* screens = nullptr;
    CLedScreenObj* screen = nullptr;
    bool advanced = false;      // the screen-parameter prompt took the advanced-settings code
    bool ownGprsServer = false; // GprsServer: the program's own server instead of the data-centre link
    // Screen parameters after a card search: template screens for the new screens, by name.
    QStringList templateNames;
    QList<std::shared_ptr<CLedScreenObj>> templateScreens;
    // Content editors: the area, the file to edit (in: its path, empty for a new one; out: the
    // path the editor saved to), and who hears of every save while the editor is open.
    CLedAreaObj* area = nullptr;
    QString* filePath = nullptr;
    std::function<void(const QString& savedPath)> onSaved;
    // The table editor: `onSaved` brings the area's play list in step itself (the editor leaves it).
    bool callerKeepsPlayList = false;
    // Animated text: the file is new (not read; written without a question once changed).
    bool newFile = false;
    // Rich text: the page size in pixels, the pages' vertical alignment (in and out; 0 top,
    // 1 middle, 2 bottom) and where the editor opens (null: centred on the screen).
    QSize formatSize;
    int* textVAlign = nullptr;
    QPoint editorPos;
    bool hasEditorPos = false;
};

// What a card-type search found: the card's fields are in `screen` (a template screen of
// its own, never one of the document's), and where it answered.
struct LedFoundCard
{
    std::shared_ptr<CLedScreenObj> screen;
    QString port; // the serial port's name, for a serial answer
    QString baud; // the rate in decimal, for a serial answer
    QString ip;   // the sender's address, for a network answer
    int network = 0;
};

// The card-type search (network first, then the serial ports). Runs on a worker thread:
// it reports progress and status for `statusScreenId` through the notifier, fills
// `found` and returns true when a card answered; it returns soon after `stop` is cancelled.
// The communication layer's search fits it as
//   [](int id, const CLedCancelToken& stop, LedFoundCard& found) {
//       tagCardSearchResult r;
//       CLedGetScreenTypeCmdObj search(1, &r, id, &stop);
//       if (!search.m_bFound || !search.FillScreen(*found.screen)) return false;
//       found.port = r.m_strPort, found.baud = r.m_strBaud, found.ip = r.m_strIp;
//       found.network = r.m_bNetwork;
//       return true;
//   }
using LedCardTypeSearch =
    std::function<bool(int statusScreenId, const CLedCancelToken& stop, LedFoundCard& found)>;

// Opens the dialogs that other parts of the program register. A dialog nobody has
// registered yet answers with a clear "not available" message instead of opening.
//
// Registration, once at start-up: each folder registers its own dialogs (RegisterShellDialogs,
// RegisterSettingsDialogs, RegisterEditorDialogs, RegisterTableDialogs), for example
//   factory.Register(LedDialogKind::Brightness, [](const LedDialogRequest& r) {
//       CLedScreenLightSettingDlg dlg(r.parent);
//       dlg.m_pScreenList = r.screens;
//       return dlg.exec() == QDialog::Accepted ? 1 : 0;
//   });
// The opener runs its dialog modally on the interface thread and returns 1 for OK, 0 for
// cancel. The main window does its own refreshing afterwards (screen lists, system type).
class CLedDialogFactory
{
public:
    using Opener = std::function<int(const LedDialogRequest&)>;
    using MessageSink = std::function<void(QWidget* parent, const QString& text)>;

    enum
    {
        kNotAvailable = -1,
        kCancel = 0,
        kOk = 1
    };

    CLedDialogFactory();
    CLedDialogFactory(const CLedDialogFactory&) = delete;
    CLedDialogFactory& operator=(const CLedDialogFactory&) = delete;

    // Registers (or replaces, or with an empty opener removes) the opener of a dialog.
    void Register(LedDialogKind kind, Opener opener);
    bool IsAvailable(LedDialogKind kind) const;
    // Opens the dialog: its opener's result, or kNotAvailable after the message.
    int Open(LedDialogKind kind, const LedDialogRequest& request) const;

    // The message of a dialog that is not available (with the command's text).
    static QString NotAvailableText(LedDialogKind kind);
    // The command text that names a dialog in messages.
    static int TitleTextId(LedDialogKind kind);
    // Where messages go (a warning box by default; tests record them).
    void SetMessageSink(MessageSink sink) { m_sink = std::move(sink); }
    void ShowMessage(QWidget* parent, const QString& text) const;

    // The card-type search of the single-screen card search; none until the
    // communication layer's search is registered.
    void SetCardTypeSearch(LedCardTypeSearch search) { m_search = std::move(search); }
    const LedCardTypeSearch& CardTypeSearch() const { return m_search; }

    // The main window's current screen, for openers that need it; null without a provider.
    void SetCurrentScreenProvider(std::function<CLedScreenObj*()> provider)
    {
        m_screen = std::move(provider);
    }
    CLedScreenObj* CurrentScreen() const { return m_screen ? m_screen() : nullptr; }

    // Expires when the factory goes: handlers kept outside the factory (a dialog's static
    // hooks) check it before they use the factory they were registered with.
    std::weak_ptr<void> Lifetime() const { return m_alive; }

private:
    LedCardTypeSearch m_search;
    std::function<CLedScreenObj*()> m_screen;
    std::shared_ptr<void> m_alive = std::make_shared<int>(0);
    std::map<LedDialogKind, Opener> m_openers;
    MessageSink m_sink;
};
