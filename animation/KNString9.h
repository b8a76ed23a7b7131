#pragma once

#include "KNString8.h"

// Turns the text about its vertical axis: the front shrinks to nothing, the mirrored back grows to
// full width and shrinks again.
class CKNString9 : public CKNString8
{
public:
    using CKNString8::CKNString8;

    // Steps by the string's own step, whatever the delta.
    int Advance(int delta) override;
    Qt::Orientations CreateImage() const override { return m_bBack ? Qt::Horizontal : Qt::Orientations(); }

    // The front-and-back stepping shared with CKNString11: done when the value passes the minimum the
    // second time.
    static int AdvanceFrontBack(CKNBase& s, uint8_t& bBack);

    uint8_t m_bBack = 0;
};
