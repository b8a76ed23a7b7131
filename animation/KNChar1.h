#pragma once

#include "KNBaseChar.h"

// A character that appears once the typing has reached its index.
class CKNChar1 : public CKNBaseChar
{
public:
    using CKNBaseChar::CKNBaseChar;

    // Steps by its own step, whatever the delta, without clamping.
    int Advance(int delta) override;
};
