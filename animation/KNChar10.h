#pragma once

#include "KNChar2.h"

// A character sheared as it flips in; an odd step shears by 1 - progress, an even one by progress.
class CKNChar10 : public CKNChar2
{
public:
    using CKNChar2::CKNChar2;

    int Advance(int delta) override;
};
