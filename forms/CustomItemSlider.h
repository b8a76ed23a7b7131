#pragma once

#include "model/PropertyGridItem.h"

// A number item moved with a slider of 0 to 15, shown right of the number while the item is
// edited. A grid too narrow for the number and the slider shows no slider.
class CCustomItemSlider : public CPropertyGridItem
{
public:
    CCustomItemSlider(int captionId, int value, int* bound);
};
