#pragma once

#include "KNBaseChar.h"

// A character scaled by GetScale, drawn through the same matrix again.
class CKNChar3 : public CKNBaseChar
{
public:
    using CKNBaseChar::CKNBaseChar;

    int Advance(int delta) override;
    virtual double GetScale() const { return Progress(); }
};
