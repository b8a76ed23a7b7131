#pragma once

#include "KNChar2.h"

// A character turned about its centre and sheared less and less as it goes.
class CKNChar9 : public CKNChar2
{
public:
    using CKNChar2::CKNChar2;

    int Advance(int delta) override;
};
