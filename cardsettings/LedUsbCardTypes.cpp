/*
 * Filters the card catalogue down to the rows flagged CARD_USB and keeps them as one sorted list
 * that the index-based functions share. An index is therefore a position in that list, not in the
 * catalogue, while the functions that take a model number ask the catalogue directly.
 */
#include "cardsettings/LedUsbCardTypes.h"

#include "carddata/CardModel.h"
#include "carddata/CardSizeLimits.h"
#include "model/LedScreenObj.h"

#include <QList>
#include <algorithm>

namespace {

const QList<const tagCardModel*>& Types()
{
    // Built once, on first use. It holds pointers into the catalogue, so those rows must stay in
    // place.
    static const QList<const tagCardModel*> types = [] {
        int count = 0;
        const tagCardModel* models = CardModels(&count);
        QList<const tagCardModel*> out;
        for (int i = 0; i < count; ++i) {
            if (models[i].nFeatures & CARD_USB)
                out << &models[i];
        }
        std::sort(out.begin(), out.end(),
                  [](const tagCardModel* a, const tagCardModel* b) { return a->nModel < b->nModel; });
        return out;
    }();
    return types;
}

} // namespace

int CLedUsbCardTypes::Count()
{
    return int(Types().size());
}

const tagCardModel& CLedUsbCardTypes::At(int index)
{
    // The fallback is evaluated for a valid index too, so the list must not be empty.
    return *Types().value(index, Types().first());
}

QString CLedUsbCardTypes::NameOfModel(int model)
{
    const tagCardModel* m = FindCardModel(model);
    return m && (m->nFeatures & CARD_USB) ? QString::fromLatin1(m->pszName) : QString();
}

bool CLedUsbCardTypes::IsUsbCapable(int model, int series)
{
    // A series-2 card passes even where NameOfModel() has no name for its model.
    return series == 2 || CardModelHas(model, CARD_USB);
}

bool CLedUsbCardTypes::Apply(CLedScreenObj& screen, int index)
{
    if (index < 0 || index >= Count())
        return false;
    const tagCardModel& type = At(index);
    screen.m_nCardModel = type.nModel;
    screen.m_nCardSeries = type.nSeries;
    // Comes after the model is set, because the limits depend on it.
    CCardSizeLimits::ClampSize(screen.m_nCardModel, screen.m_nColorType, screen.m_nWidth, screen.m_nHeight);
    return true;
}
