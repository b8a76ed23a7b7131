/*
 * Shows a cell's whole text in a tool-tip window when the cell is too narrow for it. Show measures
 * the text and stores it with its font and colours, and paintEvent draws from those stored values.
 * Both put a space at each end of the text, so the measured width matches the drawn one.
 */
#include "tableeditor/TitleTip.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr COLORREF kDefault = 0xFF000000;
}

CTitleTip::CTitleTip(QWidget* grid)
    : QWidget(grid, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                        Qt::WindowDoesNotAcceptFocus),
      m_pGrid(grid)
{
    setObjectName(QStringLiteral("titleTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

bool CTitleTip::Show(const QRect& rect, const QString& text, int xOffset, const QRect& hover,
                     const QFont& font, COLORREF textColour, COLORREF backColour)
{
    if (rect.isEmpty() || text.isEmpty())
        return false;
    // Repeated calls for the same cell and text, as mouse moves cause, end here without measuring
    // or moving the window again.
    if (isVisible() && m_strText == text && m_rcHover == (hover.isEmpty() ? rect : hover))
        return true;
    const QFontMetrics fm(font);
    const QString shown = QLatin1Char(' ') + text + QLatin1Char(' ');
    const int width = fm.horizontalAdvance(shown);
    // The offset counts on both sides: in a cell 100 wide with offset 2, text of 96 fits exactly
    // (96 + 4), while 97 brings up the tip.
    if (width + 2 * xOffset <= rect.width()) {
        Hide();
        return false;
    }
    m_rcHover = hover.isEmpty() ? rect : hover;
    m_strText = text;
    m_font = font;
    m_crText = textColour;
    m_crBack = backColour;
    // A tool-tip is a top-level window, so its geometry must be in screen coordinates.
    const QPoint topLeft = m_pGrid->mapToGlobal(rect.topLeft() + QPoint(xOffset, 0));
    setGeometry(QRect(topLeft, QSize(width + 2, std::max(rect.height(), fm.height() + 2))));
    show();
    raise();
    // A tip that is already visible gets no repaint from show, so new text or colours need this
    // request.
    update();
    return true;
}

void CTitleTip::Hide()
{
    if (isVisible())
        hide();
    m_rcHover = QRect();
}

void CTitleTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), m_crBack == kDefault ? pal.color(QPalette::ToolTipBase) : ColorRefToQColor(m_crBack));
    p.setPen(pal.color(QPalette::ToolTipText).darker(150));
    // A one-pixel outline reaches one pixel past the rectangle's size; shrinking it keeps the
    // right and bottom edges inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(m_font);
    p.setPen(m_crText == kDefault ? pal.color(QPalette::ToolTipText) : ColorRefToQColor(m_crText));
    p.drawText(rect().adjusted(1, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QLatin1Char(' ') + m_strText + QLatin1Char(' '));
}
