#pragma once

#include "KNBaseChar.h"

// A character turned about its own centre.
class CKNChar2 : public CKNBaseChar
{
public:
    using CKNBaseChar::CKNBaseChar;

    int Advance(int delta) override;
    // Only the translation to the box offset by the character's own origin; the path is turned already.
    void SetupTransform(QPainter& g, const QPointF& origin) override;

protected:
    // A rotation by the current value in degrees about the centre of the character's home box.
    QTransform RotationAboutCentre() const;
};
