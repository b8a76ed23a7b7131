/*
 * Measures the texts that a window's widgets show against the pixels each has for them, and
 * gathers what does not fit as lines of text. CheckWindow and CheckPage each make a Checker, let
 * Walk hand it the root and the widgets below, and return its findings. Checker::Widget chooses a
 * method by the widget's class; that method works out the room the way the style lays the widget
 * out, then passes the text to Ours for its characters and to Room for its width. Sizes are read
 * as they stand, so the window must be shown and laid out before a check.
 */
#include "WindowCheck.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeView>

namespace WindowCheck {

// With `mnemonic` set, "Save && &Exit" becomes "Save & Exit": the pair gives one ampersand, the
// single one goes and its letter stays.
QString ShownText(const QString& text, bool mnemonic)
{
    if (!mnemonic)
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // A pair adds its one ampersand here; the step below then lands on the second, which
            // the test after it keeps from being added again.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                out += QLatin1Char('&');
            ++i; // the ampersand of the mnemonic is not drawn; the letter after it is
            // The bound matters for a text that ends in a single ampersand: the index is then
            // already at the end.
            if (i < text.size() && text.at(i) != QLatin1Char('&'))
                out += text.at(i);
            continue;
        }
        out += text.at(i);
    }
    return out;
}

// An empty text splits into one empty line and gives 0.
int TextAdvance(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The script test leaves out digits, Latin letters and punctuation, so a text cannot be reported
// for those.
QSet<QChar> HanCharacters(const QHash<int, QString>& texts)
{
    QSet<QChar> out;
    for (const QString& t : texts) {
        for (const QChar c : t) {
            if (c.script() == QChar::Script_Han)
                out.insert(c);
        }
    }
    return out;
}

// Each character is given once, in the order it first appears: with 设 and 时 in `simplified` and
// only 时 in `language`, "设时设" gives "设".
QString SimplifiedOnly(const QString& text, const QSet<QChar>& simplified, const QSet<QChar>& language)
{
    QString out;
    for (const QChar c : text) {
        if (simplified.contains(c) && !language.contains(c) && !out.contains(c))
            out += c;
    }
    return out;
}

namespace {

// Gives "QLabel#hint" for a named widget and "QLabel" for one without an object name.
QString Name(const QWidget* w)
{
    const QString name = w->objectName();
    return QStringLiteral("%1%2").arg(QString::fromLatin1(w->metaObject()->className()),
                                      name.isEmpty() ? QString() : QLatin1Char('#') + name);
}

bool IsFaceName(const QString& text)
{
    // Filled on the first call, so the application object must exist by then, and a font added
    // later is not known here. The whole text has to equal a family name.
    static const QSet<QString> faces = [] {
        const QStringList families = QFontDatabase::families();
        return QSet<QString>(families.begin(), families.end());
    }();
    return faces.contains(text);
}

// Collects the findings of one check. The alphabets are held by reference and must outlive the
// checker; a null pane turns InsidePane off.
class Checker
{
public:
    Checker(const Alphabets& alphabets, QWidget* pane) : m_alphabets(alphabets), m_pane(pane) {}

    QStringList findings;

    // A text of ours: no Simplified-only character.
    void Ours(const QWidget* w, const QString& what, const QString& text)
    {
        // A font's own name may hold Simplified characters in whatever language the program runs,
        // so an installed face passes.
        if (!m_alphabets.checkSimplified || text.isEmpty() || IsFaceName(text))
            return;
        const QString found = SimplifiedOnly(text, m_alphabets.simplified, m_alphabets.language);
        if (!found.isEmpty())
            findings << QStringLiteral("%1 %2 '%3': Simplified Chinese (%4)").arg(Name(w), what, text, found);
    }

    // A text drawn in `room` pixels.
    void Room(const QWidget* w, const QString& what, const QString& shown, int advance, int room)
    {
        // An advance equal to the room still fits: 80 px in 80 px passes, 81 px is reported.
        if (!shown.isEmpty() && !Fits(advance, room))
            findings << QStringLiteral("%1 %2 '%3': %4 px in %5 px")
                            .arg(Name(w), what, shown)
                            .arg(advance)
                            .arg(room);
    }

    // A widget that must lie inside the pane.
    void InsidePane(const QWidget* w)
    {
        if (!m_pane)
            return;
        // mapTo needs the pane to be an ancestor of the widget, so the page must already sit
        // inside it.
        const QRect r(w->mapTo(m_pane, QPoint(0, 0)), w->size());
        // QRect::right() is the last pixel inside. In a pane 150 wide, a widget at 100 that is 50
        // wide has right() 149 and passes; one pixel wider gives 150 and is reported as edge 151.
        if (r.right() >= m_pane->width())
            findings << QStringLiteral("%1: right edge %2 past the pane's width %3")
                            .arg(Name(w))
                            .arg(r.right() + 1)
                            .arg(m_pane->width());
    }

    void Widget(QWidget* w)
    {
        // isVisible() is also false below a hidden parent, so pages that are not in front are
        // skipped.
        if (!w->isVisible() || w->width() <= 0)
            return;
        Ours(w, QStringLiteral("tool-tip"), w->toolTip());
        // An action without a tool-tip of its own returns one made from its text, so one wrong
        // text can give two findings.
        for (const QAction* a : w->actions()) {
            Ours(w, QStringLiteral("action"), a->text());
            Ours(w, QStringLiteral("action tool-tip"), a->toolTip());
        }
        // The order counts: QHeaderView is itself a QAbstractItemView and has to be caught before
        // the item views, or its captions would not be measured.
        if (auto* l = qobject_cast<QLabel*>(w))
            Label(l);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            Button(b);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            Group(g);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            Tabs(t);
        else if (auto* h = qobject_cast<QHeaderView*>(w))
            Header(h);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            Combo(c);
        else if (auto* v = qobject_cast<QAbstractItemView*>(w))
            Items(v);
    }

private:
    void Label(QLabel* l)
    {
        QString text = l->text();
        if (text.isEmpty())
            return;
        // AutoText is resolved by Qt's own guess, and the tags are then stripped so that only the
        // words are checked and measured.
        const bool rich =
            l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich)
            text = QTextDocumentFragment::fromHtml(text).toPlainText();
        Ours(l, QStringLiteral("label"), text);
        InsidePane(l);
        // A wrapped label breaks its lines to the width it has, so what can run short is the
        // height.
        if (l->wordWrap()) {
            if (l->heightForWidth(l->width()) > l->height())
                findings << QStringLiteral("%1 label '%2': needs %3 px height, has %4")
                                .arg(Name(l), text)
                                .arg(l->heightForWidth(l->width()))
                                .arg(l->height());
            return;
        }
        // QLabel treats "&" as a mnemonic only in plain text with a buddy; elsewhere it is drawn
        // and must be counted.
        const QString shown = ShownText(text, !rich && l->buddy() != nullptr);
        // A negative indent leaves the choice to QLabel: half an "x" when there is a frame, else
        // none. With 100 px of contents, margin 2 and indent 3 the room is 100 - 4 - 3 = 93.
        int indent = l->indent();
        if (indent < 0)
            indent = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        const int room = l->contentsRect().width() - 2 * l->margin() - indent;
        Room(l, QStringLiteral("label"), shown, TextAdvance(l->fontMetrics(), shown), room);
    }

    void Button(QAbstractButton* b)
    {
        const QString shown = ShownText(b->text(), true);
        Ours(b, QStringLiteral("button"), shown);
        if (shown.isEmpty())
            return;
        InsidePane(b);
        // The style works out the contents rectangle from this option alone, so it has to carry
        // the button's rectangle, state, text and icon.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        // The icon takes its width and a gap of 4 px: 20 px for a 16 px icon.
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        int room = 0;
        if (qobject_cast<QCheckBox*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width() - icon;
        } else if (qobject_cast<QRadioButton*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width() - icon;
        } else if (auto* p = qobject_cast<QPushButton*>(b)) {
            // A style may keep a margin around an auto-default button; without this flag the room
            // would come out too wide.
            if (p->autoDefault() || p->isDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width() - icon;
            if (p->menu())
                room -= b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
        } else if (auto* t = qobject_cast<QToolButton*>(b)) {
            if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
                return; // the text is its tool-tip
            // The button's own size for its text and icon, against its size.
            Room(b, QStringLiteral("tool button"), shown, t->sizeHint().width(), t->width());
            return;
        } else {
            // Other kinds of button get the character and pane checks above but no width check, as
            // no style rectangle is chosen for them.
            return;
        }
        Room(b, QStringLiteral("button"), shown, TextAdvance(b->fontMetrics(), shown), room);
    }

    void Group(QGroupBox* g)
    {
        const QString shown = ShownText(g->title(), true);
        Ours(g, QStringLiteral("group title"), shown);
        // A checkable group draws its box in the title line, so the box and its spacing come off
        // too.
        int room = g->width() - 16; // the frame's inset on both sides
        if (g->isCheckable())
            room -= g->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                    g->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        Room(g, QStringLiteral("group title"), shown, TextAdvance(g->fontMetrics(), shown), room);
    }

    void Tabs(QTabBar* t)
    {
        // The style's horizontal padding for both sides of a tab together, hence taken off once.
        // With padding 24 and a 16 px icon, a tab 100 wide has 100 - 24 - 20 = 56 px.
        const int hspace = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i))
                continue;
            const QString shown = ShownText(t->tabText(i), true);
            Ours(t, QStringLiteral("tab"), shown);
            const QRect r = t->tabRect(i);
            const int icon = t->tabIcon(i).isNull() ? 0 : t->iconSize().width() + 4;
            Room(t, QStringLiteral("tab"), shown, TextAdvance(t->fontMetrics(), shown),
                 r.width() - hspace - icon);
            // Tabs that overflow the bar are scrolled or cut, which the room inside each tab would
            // not show.
            if (r.right() >= t->width() || r.left() < 0)
                findings << QStringLiteral("%1 tab '%2': outside the tab bar (%3..%4 of %5 px)")
                                .arg(Name(t), shown)
                                .arg(r.left())
                                .arg(r.right() + 1)
                                .arg(t->width());
        }
    }

    void Header(QHeaderView* h)
    {
        const QAbstractItemModel* model = h->model();
        if (!model)
            return;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const int count = h->orientation() == Qt::Horizontal ? model->columnCount(h->rootIndex())
                                                             : model->rowCount(h->rootIndex());
        for (int section = 0; section < count; ++section) {
            // Hidden or collapsed sections draw no caption.
            if (h->isSectionHidden(section) || h->sectionSize(section) <= 0)
                continue;
            const QString text = model->headerData(section, h->orientation(), Qt::DisplayRole).toString();
            Ours(h, QStringLiteral("column header"), text);
            // Row captions are checked for their characters but not for their width.
            if (h->orientation() != Qt::Horizontal)
                continue;
            int room = h->sectionSize(section) - 2 * margin;
            // The sort arrow shares the section with the caption. With margin 4 and a 16 px mark,
            // a section 100 wide leaves 92 px, or 72 when it is the sorted one.
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == section)
                room -= h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin;
            Room(h, QStringLiteral("column header"), text, TextAdvance(h->fontMetrics(), text), room);
        }
    }

    void Combo(QComboBox* c)
    {
        if (qobject_cast<QFontComboBox*>(c))
            return;
        // Looks through the whole list before anything is checked: one item that names an
        // installed face exempts the combo box.
        for (int i = 0; i < c->count(); ++i) {
            if (IsFaceName(c->itemText(i)))
                return; // a list of faces: a stored face that is not installed is a face name too
        }
        InsidePane(c);
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.iconSize = c->iconSize();
        // Any item can become the current one, so each is held against the edit field and not
        // against the width of the drop-down list.
        const int field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            if (IsFaceName(text))
                continue;
            Ours(c, QStringLiteral("item"), text);
            if (c->isEditable())
                continue; // typed values are the user's
            const int icon = c->itemIcon(i).isNull() ? 0 : c->iconSize().width() + 4;
            Room(c, QStringLiteral("item"), text, TextAdvance(c->fontMetrics(), text), field - icon);
        }
    }

    // Checks the items' characters and tool-tips, and reports a visible cell too narrow for about
    // three average characters. A text that is merely cut short is no finding.
    void Items(QAbstractItemView* v)
    {
        // Texts of ours among the items (screen names and the like are made in the language).
        const QAbstractItemModel* model = v->model();
        if (!model)
            return;
        const int least = 3 * v->fontMetrics().averageCharWidth();
        // A std::function, because the lambda calls itself. At most 200 rows are read under each
        // parent, and with the root at depth 0 the walk ends at depth 4, which bounds the time on
        // large or very deep models.
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            const int rows = qMin(model->rowCount(parent), 200);
            for (int r = 0; r < rows; ++r) {
                for (int col = 0; col < model->columnCount(parent); ++col) {
                    const QModelIndex index = model->index(r, col, parent);
                    const QString text = index.data(Qt::DisplayRole).toString();
                    Ours(v, QStringLiteral("item"), text);
                    // No cell shown with a text is squeezed to nothing (a property grid's captions
                    // by a first column narrower than their indentation): each keeps a few characters.
                    const QRect cell = v->visualRect(index);
                    // visualRect is in viewport coordinates: a row under a collapsed parent has no
                    // height, and one scrolled out lies above 0 or below the viewport's height.
                    // Such cells are left out of the width test only.
                    const bool shown =
                        cell.height() > 0 && cell.bottom() >= 0 && cell.top() < v->viewport()->height();
                    if (!text.isEmpty() && shown && cell.width() < least)
                        findings << QStringLiteral("%1 item '%2': %3 px wide")
                                        .arg(Name(v), text)
                                        .arg(cell.width());
                    Ours(v, QStringLiteral("item tool-tip"), index.data(Qt::ToolTipRole).toString());
                    // Children are followed from the first column, where Qt models by custom keep
                    // them; following each column could visit the same rows again.
                    if (col == 0 && depth < 4)
                        walk(index, depth + 1);
                }
            }
        };
        walk(v->rootIndex(), 0);
    }

    const Alphabets& m_alphabets;
    QWidget* m_pane;
};

// findChildren goes down through all levels, so the checker needs no recursion of its own.
void Walk(QWidget* root, Checker& checker)
{
    checker.Widget(root);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Qt's own dialogs speak the interface language through Qt's translations.
        if (w->isWindow())
            continue;
        // A widget inside a nested dialog or popup is no window itself but belongs to another one;
        // this keeps it out of the root's findings.
        if (w->window() == root->window())
            checker.Widget(w);
    }
}

} // namespace

QStringList CheckWindow(QWidget* window, const Alphabets& alphabets)
{
    Checker checker(alphabets, nullptr);
    const QString title = window->windowTitle();
    checker.Ours(window, QStringLiteral("title"), title);
    // The window manager draws the title, so its font is not known to the widget; the bold
    // application font gives an estimate. A window 600 wide has 480 px for its title.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    checker.Room(window, QStringLiteral("title"), title, TextAdvance(QFontMetrics(titleFont), title),
                 TitleRoom(window->width()));
    // With the 30 px title bar counted, the tallest client area that passes is 738 px.
    if (!FitsScreen(window->size()))
        checker.findings << QStringLiteral("%1: %2 x %3 does not fit a %4 x %5 screen")
                                .arg(Name(window))
                                .arg(window->width())
                                .arg(window->height())
                                .arg(kSmallScreen.width())
                                .arg(kSmallScreen.height());
    Walk(window, checker);
    return checker.findings;
}

// `pane` has to be an ancestor of `page`, since positions are mapped up to it.
QStringList CheckPage(QWidget* page, QWidget* pane, const Alphabets& alphabets)
{
    Checker checker(alphabets, pane);
    Walk(page, checker);
    return checker.findings;
}

} // namespace WindowCheck
