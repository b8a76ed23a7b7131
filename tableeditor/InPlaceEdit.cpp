/*
 * Lays a small text box over a cell, watches its keys and focus, and hands the text back once. The
 * constructor sets up text and caret and takes the focus; the event handlers then decide when the
 * edit is over. Each way out goes through Finish, which reads the text, calls the end handler and
 * closes the widget.
 */
#include "tableeditor/InPlaceEdit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>

CInPlaceEdit::CInPlaceEdit(QWidget* parent, const QRect& rect, int row, int col, const QString& text,
                           int firstKey, const QString& typed, EndHandler onEnd)
    : QPlainTextEdit(parent), m_strInitText(text), m_nRow(row), m_nCol(col),
      m_bExitOnArrows(firstKey != kMouse), m_onEnd(std::move(onEnd))
{
    setObjectName(QStringLiteral("inPlaceEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    document()->setDocumentMargin(1);
    setGeometry(rect);
    setPlainText(text);
    QTextCursor cursor = textCursor();
    if (!typed.isEmpty()) {
        selectAll();
        insertPlainText(typed); // the typed text replaces the old one
    } else if (firstKey == kMouse || firstKey == kEnter || firstKey == kBack) {
        cursor.movePosition(QTextCursor::End);
        setTextCursor(cursor);
        if (firstKey == kBack)
            textCursor().deletePreviousChar();
    } else {
        selectAll();
    }
    // Connected after the text is filled in, so opening the edit sends no textGrew, only later
    // changes do.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const int h = NeededHeight();
        if (h > 0)
            emit textGrew(m_nRow, h);
    });
    show();
    setFocus(Qt::OtherFocusReason);
}

int CInPlaceEdit::NeededHeight() const
{
    const QFontMetrics fm(font());
    // The text is wrapped at the width less 4 pixels. An edit 64 wide and 20 high wraps at 60;
    // text 30 high needs 34, so 34 is returned, and at height 34 the result is 0.
    const QRect need =
        fm.boundingRect(QRect(0, 0, std::max(1, width() - 4), 100000), Qt::TextWordWrap | Qt::AlignLeft,
                        toPlainText() + QStringLiteral("  "));
    const int h = need.height() + 4;
    return h > height() ? h : 0;
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (m_bExitOnArrows || ctrl) {
            static const QHash<int, int> keys = {{Qt::Key_PageUp, kPrior}, {Qt::Key_PageDown, kNext},
                                                 {Qt::Key_Left, kLeft},    {Qt::Key_Up, kUp},
                                                 {Qt::Key_Right, kRight},  {Qt::Key_Down, kDown}};
            Finish(keys.value(event->key()));
            return;
        }
        break;
    case Qt::Key_Escape:
        // Finish reads the text from the widget, so the old text must be back before it runs.
        setPlainText(m_strInitText);
        Finish(kEscape);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: Finish(kTab); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: Finish(kEnter); return;
    default: break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool CInPlaceEdit::event(QEvent* event)
{
    // Tab belongs to the edit, not to the focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // every key goes to the edit while it is open
        return true;
    }
    return QPlainTextEdit::event(event);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A popup such as the context menu takes the focus only for a while, so the edit stays open.
    // Other losses end it with key 0, as m_nLastKey is set only in Finish.
    if (event->reason() != Qt::PopupFocusReason)
        Finish(m_nLastKey);
}

void CInPlaceEdit::EndEdit()
{
    Finish(m_nLastKey);
}

void CInPlaceEdit::Finish(int key)
{
    if (m_bEnded)
        return;
    // Set before hide(): hiding takes the focus away, and focusOutEvent then calls Finish again,
    // which must return at once.
    m_bEnded = true;
    m_nLastKey = key;
    const QString text = toPlainText();
    hide();
    if (m_onEnd)
        m_onEnd(m_nRow, m_nCol, text, m_nLastKey);
    close(); // deletes the edit
}
