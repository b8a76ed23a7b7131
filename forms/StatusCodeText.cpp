#include "forms/StatusCodeText.h"

#include "forms/TextFormat.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

namespace {

// Status code -> string id; 0 where the code has its own rule.
struct CodeText
{
    int id;
    bool namesScreen; // the text takes the screen's name when the message carries one
};

const CodeText kTexts[] = {
    {0, false},                                 // 0 port open failed: name + text
    {TextId::kNoSerialPort, false},             // 1
    {TextId::kCommandBusy, false},              // 2
    {0, false},                                 // 3 send mode
    {0, false},                                 // 4 program limit
    {TextId::kTooManyAreas, false},             // 5
    {TextId::kTooManyAreas, false},             // 6
    {TextId::kDataExceedsCapacity, true},       // 7
    {TextId::kSelectOrCreateProgram, false},    // 8
    {TextId::kUnknownError, false},             // 9
    {TextId::kGprsServerStarted, false},        // 10
    {TextId::kGprsServerAlreadyStarted, false}, // 11
    {TextId::kGprsServerFailed, false},         // 12
    {TextId::kOpenFirmwareFile, false},         // 13
    {TextId::kNetServerStarted, false},         // 14
    {TextId::kNetServerFailed, false},          // 15
    {TextId::kTerminalOnline, true},            // 16
    {TextId::kTerminalOffline, true},           // 17
    {74, true},                                 // 18
    {75, true},                                 // 19
    {77, true},                                 // 20
    {76, true},                                 // 21
    {94, true},                                 // 22
    {95, true},                                 // 23
    {TextId::kFirmwareFormatError, true},       // 24
    {TextId::kScreenSizeOutOfRange, true},      // 25
};

} // namespace

QString StatusCodeText(int code, bool hasScreen, const QString& screenName, int maxPrograms, int sendMode,
                       bool networkLink)
{
    if (code < 0 || code >= int(std::size(kTexts)))
        return LoadStr(TextId::kUnknownError);
    switch (code) {
    case 0:
        // The name and the message joined as the language joins them ("%s%s", "%s: %s").
        if (!hasScreen)
            return LoadStr(TextId::kOpenSerialPortFailed);
        return FormatText(LoadStr(TextId::kScreenAndMessage),
                          {screenName, LoadStr(TextId::kOpenSerialPortFailed)});
    case 21:
        if (networkLink)
            return LoadStr(TextId::kNetConnectFailed);
        break;
    case 3: return LoadStr(sendMode == 1 ? TextId::kClusterSendMode : TextId::kSingleSendMode);
    case 4:
        // Without a screen there is no limit to name: the placeholder stays empty.
        return FormatText(LoadStr(TextId::kMaxPrograms),
                          hasScreen ? QStringList{QString::number(maxPrograms)} : QStringList{});
    default: break;
    }
    const CodeText& t = kTexts[code];
    const QString text = LoadStr(t.id);
    if (t.namesScreen && hasScreen)
        return FormatText(text, {screenName});
    return text;
}
