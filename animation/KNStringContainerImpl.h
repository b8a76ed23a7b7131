#pragma once

#include "KNBaseString.h"
#include "KNCharLayout.h"
#include "KNTracks.h"
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <vector>

// A whole text whose characters are drawn one by one, each a Char, optionally placed on a track.
// bMoveWithOrigin: the alignment origin moves the characters (untracked effects); tracked effects
// keep their characters where the track put them.
template <class Char, class Base, class Track, bool bMoveWithOrigin>
class CKNStringContainerImpl : public Base
{
public:
    CKNStringContainerImpl(const CKNFont& font, const QString& text) : Base(font, text)
    {
        const std::vector<KNCharPlace> places = LayOutChars(text, font);
        const int n = int(places.size());
        m_aChars.reserve(places.size());
        for (int i = 0; i < n; ++i) {
            auto ch = std::make_unique<Char>(font, places[size_t(i)].text, i, n);
            // Each character ends where the text up to and including it ends.
            ch->m_rcHome.moveLeft(places[size_t(i)].prefixWidth - ch->m_rcHome.width());
            ch->m_rcBox = ch->m_rcHome;
            m_aChars.push_back(std::move(ch));
        }
    }

    // The characters keep their own defaults; only the track is laid.
    void Init(int min, int max, int cur, int step) override
    {
        CKNBase::Init(min, max, cur, step);
        BuildTrack();
    }

    // Every character, then the container itself; done when the container and all characters are.
    int Advance(int delta) override
    {
        bool allDone = true;
        for (auto& ch : m_aChars) {
            ch->Advance(delta);
            allDone = allDone && ch->IsDone();
        }
        CKNBase::Advance(delta);
        this->m_bDone = (this->m_bDone && allDone) ? 1 : 0;
        return this->m_nCur;
    }

    void DrawAt(QPainter& g, const QPointF& origin) override
    {
        if (this->m_bDrawTrack) {
            if (std::optional<QPainterPath> track = CreateTrackPath()) {
                // The track is a one-pixel line of pure red, the same pixels the characters are
                // placed on; only the text is smoothed.
                g.save();
                g.resetTransform();
                g.setRenderHint(QPainter::Antialiasing, false);
                g.setPen(QPen(QColor(255, 0, 0), 1));
                g.setBrush(Qt::NoBrush);
                g.drawPath(*track);
                g.restore();
            }
        }
        for (auto& ch : m_aChars) {
            if (ch->m_bVisible)
                ch->DrawAt(g, origin);
        }
    }

    void SetBounds(const QRectF& rect) override
    {
        Base::SetBounds(rect);
        for (auto& ch : m_aChars)
            ch->SetBounds(rect);
    }

    void SetOrigin(const QPointF& point) override
    {
        if (!bMoveWithOrigin)
            return;
        Base::SetOrigin(point);
        for (auto& ch : m_aChars)
            ch->SetOrigin(point);
    }

    int GetCharCount() const { return int(m_aChars.size()); }

    // How many characters the current value has stepped through.
    int GetCurrentIndex() const
    {
        if (this->m_nMax == 0)
            return 0;
        return int(int64_t(GetCharCount()) * this->m_nCur / this->m_nMax);
    }

    // How far the current character has come, 0 to 1. A text with no characters, or with more
    // characters than the range has steps, has no share per character: its progress is 0.
    double GetCharProgress() const
    {
        const int count = GetCharCount();
        if (count == 0)
            return 0;
        const int per = this->m_nMax / count;
        if (per == 0)
            return 0;
        return double(this->m_nCur % per) / double(per);
    }

    std::optional<QPainterPath> CreateTrackPath() const { return Track::MakePath(this->m_rcBounds); }

    // The pixels of the track drawn one pixel wide, column by column, top to bottom in a column.
    int TrackToPoints(const QPainterPath& path)
    {
        const QRectF& b = this->m_rcBounds;
        const int w = int(b.width());
        const int h = int(b.height());
        if (w <= 0 || h <= 0)
            return 0;
        QImage img(w, h, QImage::Format_Grayscale8);
        if (img.isNull())
            return 0;
        img.fill(0);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
        std::vector<std::vector<int>> columns(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            const uchar* line = img.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                if (line[x] != 0)
                    columns[size_t(x)].push_back(y);
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y : columns[size_t(x)])
                m_aTrackPoints.emplace_back(x + b.x(), y + b.y());
        }
        return int(m_aTrackPoints.size());
    }

    void BuildTrack()
    {
        m_aTrackPoints.clear();
        if (std::optional<QPainterPath> path = CreateTrackPath())
            TrackToPoints(*path);
        PlaceOnTrack();
    }

    // Centres each character on the topmost track pixel of the column through its centre; a
    // character whose column has no pixel stays where it is.
    void PlaceOnTrack()
    {
        if (m_aTrackPoints.empty())
            return;
        const auto column = [](const QPointF& p) { return int(p.x()); };
        for (auto& ch : m_aChars) {
            const double centre = ch->m_rcBox.center().x();
            if (!(centre > -1e9 && centre < 1e9))
                continue; // far off any canvas (a very long text)
            const int cx = int(centre);
            auto it = std::lower_bound(m_aTrackPoints.begin(), m_aTrackPoints.end(), cx,
                                       [&](const QPointF& p, int x) { return column(p) < x; });
            if (it == m_aTrackPoints.end() || column(*it) != cx)
                continue;
            ch->m_rcBox.moveLeft(it->x() - ch->m_rcHome.width() / 2);
            ch->m_rcBox.moveTop(it->y() - ch->m_rcHome.height() / 2);
            ch->m_rcHome = ch->m_rcBox;
        }
    }

protected:
    std::vector<std::unique_ptr<Char>> m_aChars;
    std::vector<QPointF> m_aTrackPoints;
};
