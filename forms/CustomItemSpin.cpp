/*
 * Builds a number item over a bound int; the range is set first, so the limits are in place when
 * the value is set.
 */
#include "forms/CustomItemSpin.h"

#include "platform/StringTable.h"

CCustomItemSpin::CCustomItemSpin(int captionId, int value, int* bound, int minimum, int maximum, int step,
                                 bool useStep)
    : CPropertyGridItem(kindNumber, captionId, LoadStr(captionId))
{
    SetRange(minimum, maximum, step, useStep);
    BindInt(bound);
    if (GetIntValue() != value)
        SetIntValue(value);
}
