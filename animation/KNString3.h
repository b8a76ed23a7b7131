#pragma once

#include "KNBaseString.h"

// Scales the outline by the progress; drawn through the same matrix again, origin included.
class CKNString3 : public CKNBaseString
{
public:
    using CKNBaseString::CKNBaseString;

    int Advance(int delta) override;
};
