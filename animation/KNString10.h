#pragma once

#include "KNImageString.h"

// The picture of the text stretched vertically about its centre to the progress' share of its height.
class CKNString10 : public CKNImageString
{
public:
    using CKNImageString::CKNImageString;

    void Draw(QPainter& g) override;
};
