/*
 * Builds a slider item over a bound int, setting `value` only where it differs.
 */
#include "forms/CustomItemSlider.h"

#include "platform/StringTable.h"

CCustomItemSlider::CCustomItemSlider(int captionId, int value, int* bound)
    : CPropertyGridItem(kindSlider, captionId, LoadStr(captionId))
{
    BindInt(bound);
    if (GetIntValue() != value)
        SetIntValue(value);
}
