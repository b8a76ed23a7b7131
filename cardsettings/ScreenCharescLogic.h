#pragma once

#include "comm/commands/CardSearchResult.h"
#include "comm/protocol/LedCardSearchFrames.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CLedScreenObj;

// A screen the card search prepared for the screen-parameter dialog: a new screen made
// from the user's selected screen and the found card's parameters. The user's screen
// itself is never changed by the search.
struct tagFoundScreen
{
    QString strName;
    std::shared_ptr<CLedScreenObj> pScreen;
};

// The card search dialog's rules, without widgets: what the report shows, how a reply
// becomes a screen, and how a find becomes the template screens.
class CScreenCharescLogic
{
public:
    enum
    {
        kModeSerial = 0,
        kModeNetwork = 1
    };
    // Widths and heights above this are shown as "NO" and replaced by 64 x 32.
    static constexpr int kSizeShownLimit = 10000;

    struct tagColumn
    {
        int nTextId;
        int nWidth;
    };
    // The report's columns in the mode, left to right.
    static std::vector<tagColumn> Columns(int mode);
    // The texts of a report row in the layout of the record's kind (serial or network).
    static QStringList RowTexts(const tagCardSearchResult& result);

    // A network reply as the report's texts.
    static tagCardSearchResult ResultFromReply(const tagSearchReply& reply);
    // A network reply into a found-screen element: address, model (a listed code only),
    // size, colour, variant, parameters and the card's IP address.
    static void ElementFromReply(const tagSearchReply& reply, CLedScreenObj& element);
    // The copy rule from a found element into a template screen. Sizes no card drives
    // become 64 x 32; a colour type other than single or double clears the parameters.
    static void CopyToTemplate(const CLedScreenObj& element, CLedScreenObj& target);

    // A rate text as a baud index: 9600 0, 28800 1, 57600 2, 115200 3, anything else 2.
    static int BaudIndexOfText(const QString& baud);
    // The index of a port among the first 20 listed; 20 when it is not among them.
    static int PortIndexOfName(const QString& port, const QStringList& ports);

    // The template screens of a find, made from the selected screen (none without one):
    // network mode one per found element, named "1-显示屏", "2-显示屏"...; serial mode
    // one, reached on the found port and rate.
    static std::vector<tagFoundScreen>
    MakeTemplates(int mode, const CLedScreenObj* selected,
                  const std::vector<std::shared_ptr<CLedScreenObj>>& elements, int foundCount,
                  const tagCardSearchResult& serialResult, const QStringList& ports);
};
