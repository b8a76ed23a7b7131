#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <functional>

// The edit laid over a cell while its text is edited in place. It opens with the cell's text
// and the key or text that opened it: a mouse click, F2 or Enter put the caret at the end;
// Backspace does too and then deletes; a typed text replaces the whole text; the keys that
// continue an edit from the previous cell (Tab, arrows, Page Up and Down, Home, End) select
// it. Tab, Enter and Escape (which restores the text first) end the edit; so do the arrows
// and Page Up and Down when the edit was opened by typing, or with Ctrl. Losing the focus ends
// it too. The edit ends once: the grid gets the text and the key that ended it, and the edit
// deletes itself.
class CInPlaceEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    // Keys in the codes the grid's key handling uses.
    enum Key
    {
        kMouse = 1, // opened by a click, F2 or a double-click
        kBack = 8,
        kTab = 9,
        kEnter = 13,
        kEscape = 27,
        kPrior = 33,
        kNext = 34,
        kEnd = 35,
        kHome = 36,
        kLeft = 37,
        kUp = 38,
        kRight = 39,
        kDown = 40,
    };
    using EndHandler = std::function<void(int row, int col, const QString& text, int lastKey)>;

    // `firstKey` is one of the keys above, or 0 when `typed` opened the edit.
    CInPlaceEdit(QWidget* parent, const QRect& rect, int row, int col, const QString& text, int firstKey,
                 const QString& typed, EndHandler onEnd);

    int GetRow() const { return m_nRow; }
    int GetCol() const { return m_nCol; }
    // Ends the edit now (the grid scrolls, another cell is pressed).
    void EndEdit();
    // The row's height the text needs at the edit's width, two spaces added (0: it fits).
    int NeededHeight() const;

signals:
    // After each change of the text: the edit may need a taller row.
    void textGrew(int row, int height);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Finish(int key);

    QString m_strInitText;
    int m_nRow;
    int m_nCol;
    int m_nLastKey = 0;
    bool m_bExitOnArrows;
    bool m_bEnded = false;
    EndHandler m_onEnd;
};
