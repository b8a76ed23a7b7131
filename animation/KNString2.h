#pragma once

#include "KNBaseString.h"

// Turns the outline about its top-left corner, which is carried to the canvas centre.
class CKNString2 : public CKNBaseString
{
public:
    using CKNBaseString::CKNBaseString;

    int Advance(int delta) override;
    // Draws the path as it stands: no transform, no origin.
    void SetupTransform(QPainter&, const QPointF&) override {}
};
