/*
 * Drops characters in one at a time: each frame places them from the current value, and then the
 * container steps.
 */
#pragma once

#include "KNStringContainerImpl.h"

// Characters drop in one by one from the top to the vertical middle.
template <class Char, class Track, bool bMoveWithOrigin>
class CKNStringImpl16 : public CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>
{
    using Container = CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>;

public:
    using Container::Container;

    int Advance(int delta) override
    {
        // With 4 characters, a maximum of 100 and a value of 60, n is 240 / 100 = 2 and f is 10 /
        // 25 = 0.4. If e is 40, the third character is at 16, the first two at 40, and the fourth
        // is hidden.
        const int n = this->GetCurrentIndex();
        const double f = this->GetCharProgress();
        const double e = (this->CanvasHeight() - this->m_rcHome.height()) / 2;
        for (int i = 0; i < int(this->m_aChars.size()); ++i) {
            Char& ch = *this->m_aChars[size_t(i)];
            ch.m_bVisible = i <= n;
            if (i == n)
                ch.m_ptOrigin.setY(e * f);
            else if (i < n)
                ch.m_ptOrigin.setY(e);
        }
        return Container::Advance(delta);
    }
};
