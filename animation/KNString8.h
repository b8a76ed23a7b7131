#pragma once

#include "KNImageString.h"

// The picture of the text stretched horizontally about its centre to the progress' share of its width.
class CKNString8 : public CKNImageString
{
public:
    using CKNImageString::CKNImageString;

    void Draw(QPainter& g) override;
};
