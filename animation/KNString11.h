#pragma once

#include "KNString10.h"

// Turns the text about its horizontal axis: the front shrinks to nothing, the mirrored back grows to
// full height and shrinks again.
class CKNString11 : public CKNString10
{
public:
    using CKNString10::CKNString10;

    int Advance(int delta) override;
    Qt::Orientations CreateImage() const override { return m_bBack ? Qt::Vertical : Qt::Orientations(); }

    uint8_t m_bBack = 0;
};
