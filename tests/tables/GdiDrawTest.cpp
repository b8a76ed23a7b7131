/*
 * Checks the GDI-style drawing helpers by painting into small white images and reading pixels
 * back, or by measuring text with DT_CALCRECT and no painter. The text cases share one font; the
 * painted ones render a string and reduce the picture to the bounding box of its marks. Glyph
 * positions are tested with tolerances because the exact shapes depend on the font the machine
 * supplies.
 */
#include "platform/GdiDraw.h"
#include "platform/LogFont.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QFont TestFont()
{
    LOGFONTW lf;
    lf.lfHeight = -12;
    lf.lfWeight = 400;
    lf.SetFaceName(DefaultFaceName());
    return LogFontToQFont(lf);
}

// Bounding box of the pixels that are not white.
QRect Ink(const QImage& img)
{
    // Starts as a null rectangle, which uniting with the first marked pixel replaces; a picture
    // with no marks therefore gives an empty box, which the tests assert against.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != 0xFFFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage Draw(const QString& text, RECT rc, uint32_t format, QSize size = QSize(120, 60))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    Gdi::DrawText(&p, TestFont(), text, rc, format, RGB(0, 0, 0));
    return img;
}

} // namespace

TEST(GdiDrawTest, RectangleRulesExcludeRightAndBottom)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The rectangle 2..6 covers pixels 2 to 5: the first colour is the border on 2 and 5, the
    // second fills 3 and 4, and pixel 6 stays white.
    Gdi::Rectangle(p, RECT{2, 2, 6, 6}, RGB(0, 255, 0), RGB(255, 0, 0));
    Gdi::FillRect(p, RECT{7, 7, 9, 9}, RGB(0, 0, 255));
    Gdi::Line(p, 0, 0, 5, 0, RGB(0, 0, 0));
    p.end();
    EXPECT_EQ(img.pixel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(img.pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(img.pixel(6, 6), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(8, 8), 0xFF0000FFu);
    EXPECT_EQ(img.pixel(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(4, 0), 0xFF000000u);
    EXPECT_EQ(img.pixel(5, 0), 0xFFFFFFFFu); // the end point is excluded
}

TEST(GdiDrawTest, HorizontalAlignmentAndVerticalCentre)
{
    const RECT rc{10, 10, 110, 50};
    const QRect left = Ink(Draw(QStringLiteral("X"), rc, DT_LEFT | DT_SINGLELINE));
    const QRect right = Ink(Draw(QStringLiteral("X"), rc, DT_RIGHT | DT_SINGLELINE));
    const QRect centre = Ink(Draw(QStringLiteral("X"), rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    ASSERT_FALSE(left.isEmpty());
    EXPECT_LT(left.left(), 14);
    EXPECT_GT(right.right(), 105);
    EXPECT_LE(right.right(), 109);
    // The rectangle holds columns 10 to 109 and rows 10 to 49, so the exact centres are 59.5 and
    // 29.5; the tolerance allows for the glyph's side bearings and line spacing.
    EXPECT_NEAR((centre.left() + centre.right()) / 2.0, 59.5, 3);
    EXPECT_NEAR((centre.top() + centre.bottom()) / 2.0, 29.5, 4);
    EXPECT_LT(left.bottom(), centre.top() + 2); // top-aligned without DT_VCENTER
}

TEST(GdiDrawTest, CalcRectWordBreakAndPrefix)
{
    const QFont font = TestFont();
    RECT one{0, 0, 1000, 0};
    const int lineHeight =
        Gdi::DrawText(nullptr, font, QStringLiteral("ab cd"), one, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(one.Height(), lineHeight);
    // One pixel less than the measured width no longer fits both words, which forces a break at
    // the space.
    RECT narrow{0, 0, one.Width() - 1, 0};
    EXPECT_EQ(Gdi::DrawText(nullptr, font, QStringLiteral("ab cd"), narrow, DT_CALCRECT | DT_WORDBREAK),
              2 * lineHeight);
    // DT_SINGLELINE keeps the newline from starting a second line; the same text without the flag
    // measures two lines below.
    RECT single{0, 0, 5, 0};
    EXPECT_EQ(Gdi::DrawText(nullptr, font, QStringLiteral("ab\ncd"), single, DT_CALCRECT | DT_SINGLELINE),
              lineHeight);
    RECT lines{0, 0, 500, 0};
    EXPECT_EQ(Gdi::DrawText(nullptr, font, QStringLiteral("ab\ncd"), lines, DT_CALCRECT), 2 * lineHeight);

    // With prefix handling "&&" stands for one visible ampersand, so it measures as wide as a
    // literal "&"; DT_NOPREFIX keeps both characters and is wider.
    RECT prefixed{0, 0, 500, 0}, literal{0, 0, 500, 0}, amp{0, 0, 500, 0};
    Gdi::DrawText(nullptr, font, QStringLiteral("&&"), prefixed, DT_CALCRECT);
    Gdi::DrawText(nullptr, font, QStringLiteral("&&"), literal, DT_CALCRECT | DT_NOPREFIX);
    Gdi::DrawText(nullptr, font, QStringLiteral("&"), amp, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(prefixed.Width(), amp.Width());
    EXPECT_GT(literal.Width(), amp.Width());
    EXPECT_EQ(Gdi::StripPrefix(QStringLiteral("&File && &Edit")), QStringLiteral("File & Edit"));
}

TEST(GdiDrawTest, TextIsClippedToTheRectangle)
{
    const QRect ink = Ink(Draw(QStringLiteral("WWWWWWWWWWWW"), RECT{10, 10, 30, 40}, DT_LEFT));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 29);
    // Without clipping the same text passes column 29, the last one inside, which proves that the
    // clipped run above really had something to cut off.
    const QRect free = Ink(Draw(QStringLiteral("WWWWWWWWWWWW"), RECT{10, 10, 30, 40}, DT_LEFT | DT_NOCLIP));
    EXPECT_GT(free.right(), 29);
}
