#pragma once

#include "KNBaseString.h"

// The text opaque at its left edge, fading out towards the progress' share of its width.
class CKNString7 : public CKNBaseString
{
public:
    using CKNBaseString::CKNBaseString;

    void SetupTransform(QPainter& g, const QPointF& origin) override;
    bool CreateBrush(QBrush& brush) override;
};
