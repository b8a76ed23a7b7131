#pragma once

#include <QHash>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QWidget;

// What the every-window test checks on a window: texts that do not fit the room they are shown
// in, texts of ours left in Simplified Chinese, and windows larger than the smallest screen the
// program supports. The rules are pure functions; CheckWindow applies them to a window's widgets.
namespace WindowCheck {

// The smallest screen the program supports, and what a window manager adds around a dialog.
inline constexpr QSize kSmallScreen{1366, 768};
inline constexpr int kTitleBarHeight = 30;
// The title bar's room for the title is the dialog's width less the window manager's chrome:
// the icon, the close, help or maximise buttons and the margins.
inline constexpr int kTitleBarChrome = 120;

// The text as it is drawn: "&&" is an ampersand, a single "&" marks the mnemonic and is not drawn.
QString ShownText(const QString& text, bool mnemonic);
// The advance of the widest line of `text`.
int TextAdvance(const QFontMetrics& metrics, const QString& text);
// Whether a text of `advance` pixels fits `room` pixels.
inline bool Fits(int advance, int room)
{
    return advance <= room;
}
// The room a title has in the title bar of a window `windowWidth` wide.
inline int TitleRoom(int windowWidth)
{
    return windowWidth - kTitleBarChrome;
}
// Whether a window of `size` (its client area) fits `screen` with its title bar.
inline bool FitsScreen(QSize size, QSize screen = kSmallScreen)
{
    return size.width() <= screen.width() && size.height() + kTitleBarHeight <= screen.height();
}

// Simplified-only characters. A Han character is Simplified-only for a language when the built-in
// Simplified Chinese texts use it and the language's file does not: characters both scripts share
// (and the card glyphs that the English file keeps, such as 年 and 时) appear in the file and pass,
// Simplified forms that the language writes otherwise (设 for 設) or not at all do not.
QSet<QChar> HanCharacters(const QHash<int, QString>& texts);
// The characters of `text` that are Simplified-only (empty: none).
QString SimplifiedOnly(const QString& text, const QSet<QChar>& simplified, const QSet<QChar>& language);

// The characters the language's texts use, and the built-in Simplified texts'.
struct Alphabets
{
    QSet<QChar> simplified;
    QSet<QChar> language;
    bool checkSimplified = false; // false in Simplified Chinese itself
};

// Every finding on `window` and the visible widgets below it, one line each ("kind 'text':
// what is wrong"). Texts in edits and spin boxes, and face names, are user data and not looked at.
QStringList CheckWindow(QWidget* window, const Alphabets& alphabets);
// The same without the window-level checks (title, size), for a page inside a pane: and its
// widgets must lie inside `pane` (a page wider than its pane is cut at the pane's edge).
QStringList CheckPage(QWidget* page, QWidget* pane, const Alphabets& alphabets);

} // namespace WindowCheck
