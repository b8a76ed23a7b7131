/*
 * Slides characters in one at a time by moving their boxes towards m_rcHome, straight from the
 * left or over the track's pixels. The boxes are set before the container steps.
 */
#pragma once

#include "KNStringContainerImpl.h"

// Characters move in one by one from the left (or along the track) to their places.
template <class Char, class Track, bool bMoveWithOrigin>
class CKNStringImpl18 : public CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>
{
    using Container = CKNStringContainerImpl<Char, CKNBaseString, Track, bMoveWithOrigin>;

public:
    using Container::Container;

    int Advance(int delta) override
    {
        const int n = this->GetCurrentIndex();
        const double f = this->GetCharProgress();
        const auto& pts = this->m_aTrackPoints;
        const int k = int(pts.size());
        for (int i = 0; i < int(this->m_aChars.size()); ++i) {
            Char& ch = *this->m_aChars[size_t(i)];
            ch.m_bVisible = i <= n;
            // Characters already passed snap to their home, whatever point their slide had
            // reached.
            if (i < n) {
                ch.m_rcBox = ch.m_rcHome;
            } else if (i == n) {
                const double x0 = ch.m_rcHome.x();
                const double y0 = ch.m_rcHome.y();
                if (k == 0) {
                    // Only x moves without a track: a home x of 80 at f 0.25 gives 20.
                    ch.m_rcBox.moveLeft(x0 * f);
                } else {
                    // The track points run left to right, so a growing f walks rightwards; with
                    // 200 points, f 0.5 picks point 100.
                    const QPointF& p = pts[size_t(std::clamp(int(f * k), 0, k - 1))];
                    // Home is taken only when the pixel is neither left of it nor above it;
                    // otherwise the character sits on the pixel.
                    if (x0 <= p.x() && y0 <= p.y())
                        ch.m_rcBox.moveTopLeft(QPointF(x0, y0));
                    else
                        ch.m_rcBox.moveTopLeft(p);
                }
            }
        }
        return Container::Advance(delta);
    }
};
