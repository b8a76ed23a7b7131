/*
 * Maps each dialog kind to the function that opens it. Open returns the opener's result unchanged;
 * for a kind without one it builds a text from the string table, hands it to the message sink and
 * returns kNotAvailable.
 */
#include "forms/LedDialogFactory.h"

#include "forms/TextFormat.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QMessageBox>

CLedDialogFactory::CLedDialogFactory()
    : m_sink([](QWidget* parent, const QString& text) {
          // The box is modal, so with this sink Open returns only after the user has closed it.
          QMessageBox::information(parent, QStringLiteral("Korvelantis"), text);
      })
{}

void CLedDialogFactory::Register(LedDialogKind kind, Opener opener)
{
    // An empty opener must not stay in the map: IsAvailable would count it and Open would throw
    // std::bad_function_call on calling it. Erasing a kind that has no entry does nothing.
    if (opener)
        m_openers[kind] = std::move(opener);
    else
        m_openers.erase(kind);
}

bool CLedDialogFactory::IsAvailable(LedDialogKind kind) const
{
    return m_openers.count(kind) != 0;
}

int CLedDialogFactory::Open(LedDialogKind kind, const LedDialogRequest& request) const
{
    auto it = m_openers.find(kind);
    if (it == m_openers.end()) {
        ShowMessage(request.parent, NotAvailableText(kind));
        return kNotAvailable;
    }
    // The opener runs from its place in the map, so it must not replace or remove its own kind
    // while its dialog is open.
    return it->second(request);
}

void CLedDialogFactory::ShowMessage(QWidget* parent, const QString& text) const
{
    // An empty sink silences the messages; Open still returns kNotAvailable.
    if (m_sink)
        m_sink(parent, text);
}

int CLedDialogFactory::TitleTextId(LedDialogKind kind)
{
    // Without a default label, a compiler that checks enum switches can warn about a new kind that
    // has no title here. A value outside the enum ends at kUnknownError.
    switch (kind) {
    case LedDialogKind::ScreenPara: return TextId::kMenuScreenParameters;
    case LedDialogKind::Mac: return TextId::kMacCommand;
    case LedDialogKind::CommPara: return TextId::kMenuCommParameters;
    case LedDialogKind::Brightness: return TextId::kMenuBrightness;
    case LedDialogKind::PowerTimetable: return TextId::kMenuTimedPower;
    case LedDialogKind::Deadline: return TextId::kDeadlineCommand;
    case LedDialogKind::Firmware: return TextId::kMenuFirmware;
    case LedDialogKind::UsbCardType: return TextId::kUsbSelectCard;
    case LedDialogKind::UsbSaveData: return TextId::kUsbSaveData;
    case LedDialogKind::CardSearch: return TextId::kMenuSearchCard;
    case LedDialogKind::OnlineTerminals: return TextId::kNetServerComm;
    case LedDialogKind::Voice: return TextId::kMenuVoice;
    case LedDialogKind::ModifyLocalIp: return TextId::kMenuChangeLocalIp;
    case LedDialogKind::TipOfDay: return TextId::kMenuTipOfTheDay;
    case LedDialogKind::TipSetting: return TextId::kSetTipTitle;
    case LedDialogKind::CloseOption: return TextId::kMenuCloseOption;
    case LedDialogKind::About: return TextId::kMenuAbout;
    case LedDialogKind::Options: return TextId::kOptionsCommand;
    case LedDialogKind::FoundCardLink: return TextId::kFoundCardLink;
    case LedDialogKind::NetSettings: return TextId::kMenuNetworkConfig;
    case LedDialogKind::GprsServer: return TextId::kGprsDlgTitle;
    case LedDialogKind::ScreenTest: return TextId::kMenuFullScreenTest;
    case LedDialogKind::TableEditor: return TextId::kTableEditor;
    case LedDialogKind::RichTextEditor: return TextId::kRichEditor;
    case LedDialogKind::AnimationEditor: return TextId::kAviEditorCaption;
    }
    return TextId::kUnknownError;
}

QString CLedDialogFactory::NotAvailableText(LedDialogKind kind)
{
    QString title = LoadStr(TitleTextId(kind));
    // Command texts may mark an access key, which a message would show as a plain character:
    // "&Brightness" becomes "Brightness".
    title.remove(QLatin1Char('&'));
    return FormatText(LoadStr(TextId::kNotAvailable), {title});
}
