#include "cardsettings/LedUsbCardTypes.h"

#include "carddata/CardSizeLimits.h"
#include "model/LedScreenObj.h"

#include <iterator>

namespace {

const CLedUsbCardTypes::tagType kTypes[] = {
    {"QV-U", 5, 0},     {"QV-U2", 6, 0},    {"QV-U3", 7, 0},    {"QV-M2", 10, 0},   {"QV-k5U", 18, 1},
    {"QV-k5U2", 19, 1}, {"QV-k5U3", 20, 1}, {"QV-k5U4", 21, 1}, {"QV-k5M", 22, 1},  {"QV-k5M2", 23, 1},
    {"QV-k6V1", 40, 2}, {"QV-k6V2", 41, 2}, {"QV-k6V3", 42, 2}, {"QV-k6V4", 43, 2}, {"QV-k6V5", 44, 2},
    {"QV-k6V6", 45, 2}, {"QV-k6V7", 46, 2}, {"QV-k6E1", 50, 2}, {"QV-k6E2", 51, 2}, {"QV-k6E3", 52, 2},
    {"QV-k6N1", 60, 2}, {"QV-k6N2", 61, 2},
};

} // namespace

int CLedUsbCardTypes::Count()
{
    return int(std::size(kTypes));
}

const CLedUsbCardTypes::tagType& CLedUsbCardTypes::At(int index)
{
    return (index >= 0 && index < Count()) ? kTypes[index] : kTypes[0];
}

QString CLedUsbCardTypes::NameOfModel(int model)
{
    for (const tagType& t : kTypes) {
        if (t.nModel == model)
            return QString::fromLatin1(t.pszName);
    }
    return QString();
}

bool CLedUsbCardTypes::IsUsbCapable(int model, int series)
{
    if (series == 2)
        return true;
    switch (model) {
    case 5:
    case 6:
    case 7:
    case 10: return true;
    default: return model >= 18 && model <= 23;
    }
}

bool CLedUsbCardTypes::Apply(CLedScreenObj& screen, int index)
{
    if (index < 0 || index >= Count())
        return false;
    screen.m_nCardModel = kTypes[index].nModel;
    screen.m_nCardSeries = kTypes[index].nSeries;
    CCardSizeLimits::ClampSize(screen.m_nCardModel, screen.m_nColorType, screen.m_nWidth, screen.m_nHeight);
    return true;
}
