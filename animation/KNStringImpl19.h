/*
 * Slides characters in one at a time from the right, by a straight line or backwards over the
 * track's pixels, before the container steps.
 */
#pragma once

#include "KNStringContainerImpl.h"

// Characters move in one by one from the right edge (or back along the track) to their places.
template <class Char, class Track, bool bMoveWithOrigin>
class CKNStringImpl19 : public CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>
{
    using Container = CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>;

public:
    using Container::Container;

    int Advance(int delta) override
    {
        const int n = this->GetCurrentIndex();
        const double f = this->GetCharProgress();
        const double w = this->CanvasWidth();
        const auto& pts = this->m_aTrackPoints;
        const int k = int(pts.size());
        for (int i = 0; i < int(this->m_aChars.size()); ++i) {
            Char& ch = *this->m_aChars[size_t(i)];
            ch.m_bVisible = i <= n;
            if (i < n) {
                ch.m_rcBox = ch.m_rcHome;
            } else if (i == n) {
                // Without a track, x runs from w to the home x: w 200, home 80 and f 0.5 give 140.
                if (k == 0)
                    ch.m_rcBox.moveLeft(w - (w - ch.m_rcHome.x()) * f);
                else
                    ch.m_rcBox.moveTopLeft(pts[size_t(std::clamp(k - int(f * k), 0, k - 1))]);
            }
        }
        return Container::Advance(delta);
    }
};
