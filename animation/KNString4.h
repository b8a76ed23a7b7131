#pragma once

#include "KNString3.h"

// Scales the outline by the progress and centres its bounds in the canvas.
class CKNString4 : public CKNString3
{
public:
    using CKNString3::CKNString3;

    int Advance(int delta) override;
    // Only the translation by the string's own origin.
    void SetupTransform(QPainter& g, const QPointF& origin) override;
};
