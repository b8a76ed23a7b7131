/*
 * Turns search results into what the dialog shows and passes on. A network reply becomes a row of
 * texts on one path and a screen on the other; a serial result already comes as texts, from which
 * the baud rate and port are translated back into indexes. MakeTemplates() joins both kinds of
 * find with the selected screen's settings. The functions keep no state and touch no widgets.
 */
#include "cardsettings/ScreenCharescLogic.h"

#include "carddata/CardModel.h"
#include "carddata/CardSizeLimits.h"
#include "comm/commands/LedGetScreenParaCmdObj.h"
#include "model/LedScreenObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

namespace {

// Shown as "NO" above the limit; CopyToTemplate() holds a width above the same limit to be
// unusable.
QString SizeText(int v)
{
    return v > CScreenCharescLogic::kSizeShownLimit ? QStringLiteral("NO") : QString::number(v);
}

// The address texts of the report carry two trailing blanks.
QString ShownAddress(const uint8_t* b)
{
    return CLedCardSearchFrames::AddressText(b) + QStringLiteral("  ");
}

} // namespace

// The order here must match RowTexts(), because the dialog puts text i into column i: nine columns
// for the network, eight for serial.
std::vector<CScreenCharescLogic::tagColumn> CScreenCharescLogic::Columns(int mode)
{
    using namespace TextId;
    if (mode == kModeNetwork)
        return {{kModel, 40},      {kIpAddress, 110},  {kSubnetMask, 110},
                {kGateway, 110},   {kPortNumber, 50},  {kMacAddress, 120},
                {kScreenType, 50}, {kScreenWidth, 40}, {kScreenHeight, 40}};
    return {{kScreenNumber, 30}, {kModel, 60},      {kCommMode, 60},    {kSerialPortNumber, 60},
            {kBaudRate, 60},     {kScreenType, 60}, {kScreenWidth, 60}, {kScreenHeight, 60}};
}

QStringList CScreenCharescLogic::RowTexts(const tagCardSearchResult& r)
{
    // The result's own flag picks the layout, not the dialog's mode, so whoever builds a network
    // result has to set it, as ResultFromReply() does.
    if (r.m_bNetwork)
        return {r.m_strModel, r.m_strIp,    r.m_strMask,  r.m_strGateway, r.m_strPort,
                r.m_strMac,   r.m_strColor, r.m_strWidth, r.m_strHeight};
    return {r.m_strScreenNo, r.m_strModel, r.m_strCommMode, r.m_strPort,
            r.m_strBaud,     r.m_strColor, r.m_strWidth,    r.m_strHeight};
}

tagCardSearchResult CScreenCharescLogic::ResultFromReply(const tagSearchReply& reply)
{
    tagCardSearchResult r;
    r.m_strModel = CLedCardSearchFrames::ModelName(reply.nCardCode);
    r.m_strWidth = SizeText(reply.nWidth);
    r.m_strHeight = SizeText(reply.nHeight);
    // Any colour type other than 0 is shown as dual colour, whereas CopyToTemplate() accepts only
    // 0 and 1.
    r.m_strColor = LoadStr(reply.nColorType == 0 ? TextId::kSingleColor : TextId::kDualColor);
    r.m_strIp = ShownAddress(reply.abIp);
    r.m_strGateway = ShownAddress(reply.abGateway);
    r.m_strMask = ShownAddress(reply.abMask);
    r.m_strPort = QString::number(reply.nUdpPort);
    const uint8_t* m = reply.abMac;
    // Two digits for each byte, zero-padded: 0, 10, 255 begin the text "00:0A:FF".
    r.m_strMac = QString::asprintf("%.2X:%.2X:%.2X:%.2X:%.2X:%.2X", m[0], m[1], m[2], m[3], m[4], m[5]);
    r.m_bNetwork = 1;
    return r;
}

void CScreenCharescLogic::ElementFromReply(const tagSearchReply& r, CLedScreenObj& s)
{
    // The parameter block as the read-back applies it.
    CLedGetScreenParaCmdObj::Apply(r, s);
    // The address itself, without the report's blanks: the screen connects to it.
    s.m_strIpAddress = CLedCardSearchFrames::AddressText(r.abIp);
}

// Overwrites only the model, size and panel settings of `t`. Its name, link and everything else
// stay as they were, so the caller sets the link afterwards.
void CScreenCharescLogic::CopyToTemplate(const CLedScreenObj& e, CLedScreenObj& t)
{
    t.SetCardModel(e.m_nCardModel);
    // A size that cannot be used is replaced as a pair, so a good height is not kept beside a bad
    // width.
    if (e.m_nWidth > kSizeShownLimit || !IsCompilableScreen(e.m_nWidth, e.m_nHeight, 0)) {
        t.m_nWidth = 64;
        t.m_nHeight = 32;
    } else {
        t.m_nWidth = e.m_nWidth;
        t.m_nHeight = e.m_nHeight;
    }
    // The colour type vouches for the whole group of panel settings. With a type of 3, say, none
    // of the values is taken over and each gets its default, which is 0 except for the row order,
    // where it is 1.
    const bool known = e.m_nColorType == 0 || e.m_nColorType == 1;
    t.m_nColorType = known ? e.m_nColorType : 0;
    t.m_bColorSwap = known ? e.m_bColorSwap : 0;
    t.m_nDataType = known ? e.m_nDataType : 0;
    t.m_nCardVariant = known ? e.m_nCardVariant : 0;
    t.m_nMemorySize = known ? e.m_nMemorySize : 0;
    t.m_nDotClock = known ? e.m_nDotClock : 0;
    t.m_nRowOrder = known ? e.m_nRowOrder : 1;
    t.m_nOePolarity = known ? e.m_nOePolarity : 0;
    t.m_nDataPolarity = known ? e.m_nDataPolarity : 0;
    t.m_nModuleType = known ? e.m_nModuleType : 0;
    t.m_nScanMode = known ? e.m_nScanMode : 0;
    t.m_nScanParam1 = known ? e.m_nScanParam1 : 0;
    t.m_nScanParam2 = known ? e.m_nScanParam2 : 0;
    t.m_nScanParam3 = known ? e.m_nScanParam3 : 0;
    t.m_nDecoder138 = known ? e.m_nDecoder138 : 0;
    // Within what the model drives, as every place that takes a model and size from outside.
    CCardSizeLimits::ClampSize(t.m_nCardModel, t.m_nColorType, t.m_nWidth, t.m_nHeight);
}

// Any text not listed gives 2: "57600" does, and so does an empty text. Blanks around the number
// do not matter.
int CScreenCharescLogic::BaudIndexOfText(const QString& baud)
{
    const QString b = baud.trimmed();
    if (b == QLatin1String("9600"))
        return 0;
    if (b == QLatin1String("28800"))
        return 1;
    if (b == QLatin1String("115200"))
        return 3;
    return 2;
}

int CScreenCharescLogic::PortIndexOfName(const QString& port, const QStringList& ports)
{
    // An empty report names no port, even where the list holds an empty name.
    const int i = port.isEmpty() ? -1 : int(ports.indexOf(port));
    // Positions 0 to 19 are passed on as they are; 20 means no usable port. A name at position 23
    // and a name not in the list both end up as 20.
    return i >= 0 && i < 20 ? i : 20;
}

std::vector<tagFoundScreen> CScreenCharescLogic::MakeTemplates(
    int mode, const CLedScreenObj* selected, const std::vector<std::shared_ptr<CLedScreenObj>>& elements,
    int foundCount, const tagCardSearchResult& serialResult, const QStringList& ports)
{
    std::vector<tagFoundScreen> out;
    // The templates start from the selected screen's settings, so without one there are none,
    // whatever was found.
    if (!selected)
        return out;
    // Makes a new screen for each template, so that changing one leaves the others and the
    // selected screen alone.
    auto fromSelected = [&](const QString& name) {
        auto t = std::make_shared<CLedScreenObj>();
        t->CopySettingsFrom(*selected);
        t->m_strName = name;
        return t;
    };
    if (mode == kModeNetwork) {
        // Guards against a count larger than the list.
        const int count = std::min<int>(foundCount, int(elements.size()));
        for (int i = 0; i < count; ++i) {
            // Names count from 1: the first card is "1" followed by the suffix.
            const QString name = QStringLiteral("%1%2").arg(i + 1).arg(LoadStr(TextId::kScreenNameSuffix));
            auto t = fromSelected(name);
            CopyToTemplate(*elements[size_t(i)], *t);
            // CopyToTemplate() leaves the link alone; without these lines the template would keep
            // the selected screen's mode and address.
            t->m_nCommMode = COMM_MODE_NETWORK;
            t->m_strIpAddress = elements[size_t(i)]->m_strIpAddress;
            out.push_back({name, t});
        }
        return out;
    }
    if (elements.empty() || foundCount < 1)
        return out;
    // A serial search yields a single card, so its template keeps the selected screen's name
    // instead of a number.
    auto t = fromSelected(selected->m_strName);
    CopyToTemplate(*elements[0], *t);
    // The result holds the rate and port as report texts, while a screen stores them as indexes.
    t->m_nBaudIndex = BaudIndexOfText(serialResult.m_strBaud);
    t->m_nComPort = PortIndexOfName(serialResult.m_strPort, ports);
    t->m_nCommMode = COMM_MODE_SERIAL;
    out.push_back({t->m_strName, t});
    return out;
}
