#include "shell/StatusCodeText.h"

#include "platform/StringTable.h"
#include "shell/TextFormat.h"

namespace {

// Status code -> string id; 0 where the code has its own rule.
struct CodeText
{
    int id;
    bool namesScreen; // the text takes the screen's name when the message carries one
};

const CodeText kTexts[] = {
    {0, false},    // 0 port open failed: name + text
    {4052, false}, // 1
    {4444, false}, // 2
    {0, false},    // 3 send mode
    {0, false},    // 4 program limit
    {4426, false}, // 5
    {4426, false}, // 6
    {4476, true},  // 7
    {4427, false}, // 8
    {4403, false}, // 9
    {4440, false}, // 10
    {4448, false}, // 11
    {4447, false}, // 12
    {4490, false}, // 13
    {4516, false}, // 14
    {4517, false}, // 15
    {4518, true},  // 16
    {4519, true},  // 17
    {74, true},    // 18
    {75, true},    // 19
    {77, true},    // 20
    {76, true},    // 21
    {94, true},    // 22
    {95, true},    // 23
    {65000, true}, // 24
    {65021, true}, // 25
};

} // namespace

QString StatusCodeText(int code, bool hasScreen, const QString& screenName, int maxPrograms, int sendMode)
{
    if (code < 0 || code >= int(std::size(kTexts)))
        return LoadStr(4403);
    switch (code) {
    case 0: return (hasScreen ? screenName : QString()) + LoadStr(4402);
    case 3: return LoadStr(sendMode == 1 ? 4412 : 4413);
    case 4:
        // Without a screen there is no limit to name: the placeholder stays empty.
        return FormatText(LoadStr(4069),
                          hasScreen ? QStringList{QString::number(maxPrograms)} : QStringList{});
    default: break;
    }
    const CodeText& t = kTexts[code];
    const QString text = LoadStr(t.id);
    if (t.namesScreen && hasScreen)
        return FormatText(text, {screenName});
    return text;
}
