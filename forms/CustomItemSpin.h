#pragma once

#include "model/PropertyGridItem.h"

// A number item with spin arrows: the arrows step by `step` (useStep) or by their own delta,
// and every value, typed or stepped, is held within minimum to maximum.
class CCustomItemSpin : public CPropertyGridItem
{
public:
    CCustomItemSpin(int captionId, int value, int* bound, int minimum, int maximum, int step, bool useStep);
};
