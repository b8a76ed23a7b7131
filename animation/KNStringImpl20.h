/*
 * Brings characters in one at a time from the right, scaling the moving one by the same fraction
 * that moves it. The container steps afterwards.
 */
#pragma once

#include "KNStringContainerImpl.h"

// Characters move in one by one from the right edge, growing as they come.
template <class Char, class Track, bool bMoveWithOrigin>
class CKNStringImpl20 : public CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>
{
    using Container = CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>;

public:
    using Container::Container;

    int Advance(int delta) override
    {
        const int n = this->GetCurrentIndex();
        const double f = this->GetCharProgress();
        const double w = this->CanvasWidth();
        for (int i = 0; i < int(this->m_aChars.size()); ++i) {
            Char& ch = *this->m_aChars[size_t(i)];
            // Drops the scale left from the previous frame, so a character that has just arrived
            // is no longer shrunk.
            ch.m_path.ClearMatrix();
            ch.m_bVisible = i <= n;
            if (i == n) {
                QTransform m;
                m.scale(f, f);
                ch.m_path.SetMatrix(m);
                // Size and place share f: with w 200, home x 80 and f 0.25, the character is at
                // 170 at a quarter of its size.
                ch.m_rcBox.moveLeft(w - (w - ch.m_rcHome.x()) * f);
            } else if (i < n) {
                ch.m_rcBox = ch.m_rcHome;
            }
        }
        return Container::Advance(delta);
    }
};
