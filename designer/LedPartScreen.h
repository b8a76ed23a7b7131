// What the date, count-down and sensor previews share: their parts stand where the compile's layout
// puts them and are drawn as the card composes them, from the glyph set the compile sends; the
// count-down and sensor windows fit the area to their measured content.
#pragma once

#include "carddata/LedPartCardWriter.h"
#include "designer/LedClockLikeScreen.h"

class CLedPartScreen : public CLedClockLikeScreen
{
    Q_OBJECT
public:
    CLedPartScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);

    void FitToContent() override;
    // The fitted size of the content as it stands (empty for a kind without a fit): the tracker's
    // minimum, measured whenever it is asked, so it holds for windows made again without a fit too.
    QSize MinimumSize() const override { return FitSize(); }

    // The size of a fit: the content plus twice the border, at least 16, then held to the room right
    // of and below the area (inside the program border), so a fit never leaves the screen and a
    // second fit gives the same size.
    static QSize FittedSize(QSize content, int border, int x, int y, int roomRight, int roomBottom);

protected:
    // One part to draw: its rectangle, what it shows, its colour index and whether it is the fixed
    // text (drawn with the fixed text's glyph only).
    struct Part
    {
        tagPartRect rect;
        QString text;
        int colorIndex = 0;
        bool fixedText = false;
        bool shown = false;
    };
    // Draws the parts from the glyph set; the fixed text's glyph, when there is one, is the last.
    static void DrawParts(QImage& image, const QList<Part>& parts,
                          const QList<CLedPartCardWriter::Glyph>& glyphs, bool hasFixedGlyph);
    // The size the shown parts need without the border; empty for a kind without a fit.
    virtual QSize ContentSize() const { return {}; }
    // FittedSize of the content at the area's place on the surface (or its screen); empty without a fit.
    QSize FitSize() const;
};
