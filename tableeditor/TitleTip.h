#pragma once

#include "platform/ColorRef.h"

#include <QFont>
#include <QRect>
#include <QWidget>

// The small window that shows the whole text of a cell whose text does not fit: laid over the
// cell's text rectangle, as wide as the text needs, and gone as soon as the mouse leaves the
// cell, a key is pressed, a button is pressed or the grid scrolls. It takes no input: presses
// and moves reach the grid below it.
class CTitleTip : public QWidget
{
    Q_OBJECT
public:
    explicit CTitleTip(QWidget* grid);

    // rect and hover are in the grid's coordinates. Shows the tip only when " text " does
    // not fit the rectangle's width; true when it is shown. Colours of CLR_DEFAULT (0xFF000000)
    // take the tool-tip colours.
    bool Show(const QRect& rect, const QString& text, int xOffset, const QRect& hover, const QFont& font,
              COLORREF textColour, COLORREF backColour);
    void Hide();
    // The hover rectangle in the grid's coordinates (empty while hidden).
    QRect HoverRect() const { return isVisible() ? m_rcHover : QRect(); }
    QString Text() const { return m_strText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_pGrid;
    QRect m_rcHover;
    QString m_strText;
    QFont m_font;
    COLORREF m_crText = 0xFF000000;
    COLORREF m_crBack = 0xFF000000;
};
