#pragma once

#include "KNBaseChar.h"
#include "KNStringContainerImpl.h"

// Characters rise in one by one from the bottom to the vertical middle.
class CKNString17 : public CKNStringContainerImpl<CKNBaseChar, CKNBaseString, CNoneTrack, true>
{
    using Container = CKNStringContainerImpl<CKNBaseChar, CKNBaseString, CNoneTrack, true>;

public:
    using Container::Container;

    int Advance(int delta) override;
};
