#pragma once

#include "KNChar3.h"

// A character that starts half as large again and shrinks.
class CKNChar4 : public CKNChar3
{
public:
    using CKNChar3::CKNChar3;

    double GetScale() const override { return 1.5 - Progress(); }
};
