#pragma once

#include "KNStringContainerImpl.h"

// Characters appear one by one; the newest one steps twice per frame, so it turns twice as fast.
template <class Char, class Track, bool bMoveWithOrigin>
class CKNStringImpl21 : public CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>
{
    using Container = CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>;

public:
    using Container::Container;

    int Advance(int delta) override
    {
        const int n = this->GetCurrentIndex();
        for (int i = 0; i < int(this->m_aChars.size()); ++i) {
            Char& ch = *this->m_aChars[size_t(i)];
            ch.m_bVisible = i <= n;
            if (i == n)
                ch.Advance(delta);
        }
        return Container::Advance(delta);
    }
};

// The effects 29, 30 and 34 to 40 use the same rule under these names.
template <class Char, class Track, bool bMoveWithOrigin>
using CKNStringImpl22 = CKNStringImpl21<Char, Track, bMoveWithOrigin>;
template <class Char, class Track, bool bMoveWithOrigin>
using CKNStringImpl23 = CKNStringImpl21<Char, Track, bMoveWithOrigin>;
template <class Char, class Track, bool bMoveWithOrigin>
using CKNStringImpl24 = CKNStringImpl21<Char, Track, bMoveWithOrigin>;
// Every character visible, all turning together: the container's own rule.
template <class Char, class Track, bool bMoveWithOrigin>
using CKNStringImpl25 = CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>;
