#pragma once

#include "platform/ColorRef.h"
#include "platform/Rect.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

class QPaintDevice;
class QPainter;

// Text format flags of the Windows DrawText call, as files and cells store them.
enum : uint32_t
{
    DT_TOP = 0x0000,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004, // with DT_SINGLELINE only
    DT_BOTTOM = 0x0008,  // with DT_SINGLELINE only
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_EXPANDTABS = 0x0040,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
    DT_INTERNAL = 0x1000,
    DT_END_ELLIPSIS = 0x8000,
};

// The Windows drawing rules on a QPainter, pixel for pixel: rectangles exclude their right
// column and bottom row, a one-pixel pen draws inside the rectangle, lines exclude their end
// point. All of it works on a QImage on any thread; nothing here needs a widget.
namespace Gdi {

// Fills [left, right) x [top, bottom).
void FillRect(QPainter& p, const RECT& rc, COLORREF colour);

// The Rectangle call with a one-pixel pen: the outline on the rectangle's outermost pixels
// (left .. right-1, top .. bottom-1) and the inside filled. Without a pen (penless), the
// fill covers left .. right-2 and top .. bottom-2, as GDI's null pen leaves them.
void Rectangle(QPainter& p, const RECT& rc, COLORREF pen, COLORREF brush);
void RectangleNoPen(QPainter& p, const RECT& rc, COLORREF brush);
void FrameRect(QPainter& p, const RECT& rc, COLORREF colour); // outline only

// A horizontal or vertical line from (x1, y1) up to but excluding (x2, y2).
void Line(QPainter& p, int x1, int y1, int x2, int y2, COLORREF colour);

// Removes mnemonic marks: "&x" becomes "x", "&&" becomes "&".
QString StripPrefix(const QString& text);

// DrawText: lays out the text in the rectangle by the format flags and draws it in the
// colour (no background). Lines break at line feeds unless DT_SINGLELINE; with DT_WORDBREAK
// they also wrap at word boundaries within the width (a word wider than the line overflows).
// DT_VCENTER and DT_BOTTOM act on single lines only. The text is clipped to the rectangle
// unless DT_NOCLIP. Without DT_NOPREFIX, '&' marks are removed (no underline is drawn).
// With DT_CALCRECT nothing is drawn (the painter may be null): the rectangle's right and
// bottom are set to the text's extent. Returns the height of the text.
int DrawText(QPainter* p, const QFont& font, const QString& text, RECT& rc, uint32_t format,
             COLORREF colour = 0);

// DrawText in two steps, for callers that measure before they draw: the text is measured and
// broken into lines once, and the same lines are drawn. LayoutText takes the width the lines
// may use and the device the text will be drawn on (null: the screen); DrawLaidOutText draws
// the lines in the rectangle as DrawText would with the same format.
struct TextLayout
{
    struct Line
    {
        QString text;
        int width;
    };
    std::vector<Line> lines;
    int lineHeight = 0;
    int ascent = 0;
    int height = 0;   // of all lines
    int maxWidth = 0; // of the widest line
};
TextLayout LayoutText(const QFont& font, const QString& text, int width, uint32_t format,
                      const QPaintDevice* device = nullptr);
void DrawLaidOutText(QPainter& p, const QFont& font, const TextLayout& layout, const RECT& rc,
                     uint32_t format, COLORREF colour);

} // namespace Gdi
