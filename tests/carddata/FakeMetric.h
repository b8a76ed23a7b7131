#pragma once

#include "carddata/LedTextMetric.h"

#include <QPainter>

// A fixed metric independent of fonts: every character is 8 pixels wide and 16 high,
// except 'W' (20 wide), 'i' (5 wide) and 'B' (4 wide). A character is drawn as a block
// of its cell less its last column, so characters stay apart.
class FakeMetric : public CLedTextMetric
{
public:
    explicit FakeMetric(int height = 16) : m_height(height) {}

    int CharWidth(char32_t ch) const override
    {
        switch (ch) {
        case U'W': return 20;
        case U'i': return 5;
        case U'B': return 4;
        default: return 8;
        }
    }
    int Height() const override { return m_height; }
    void Draw(QPainter& painter, int x, int y, const QString& text) const override
    {
        for (const char32_t c : text.toUcs4()) {
            const int w = CharWidth(c);
            painter.fillRect(x, y, w - 1, m_height, painter.pen().color());
            x += w;
        }
    }

private:
    int m_height;
};
