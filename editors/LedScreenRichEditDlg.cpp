/*
 * Edits one RTF text and shows the pages it makes in an area of the sign. The text lives in m_doc;
 * the edit widget displays that document and the format commands change it through the widget. The
 * document's change signals then render the pages in the area's preview window, or only count them
 * when there is no such window. UpdateToolbars carries data the other way, from the format at the
 * caret to the controls. Closing the dialog and starting a new text both pass through SaveOnClose,
 * which can hold them back.
 */
#include "editors/LedScreenRichEditDlg.h"

#include "forms/LedWidgetText.h"
#include "forms/MessageService.h"
#include "forms/RichTextPreview.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedAreaObj.h"
#include "model/ModelGlobals.h"
#include "platform/ColorIndex.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "platform/WaitCursor.h"
#include "richtext/Scrivane.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The command numbers are text ids: the same number finds an action in CommandAction and loads its
// label or tooltip in RetranslateUi.
enum : int
{
    CMD_NEW = TextId::kCmdRichNew,
    CMD_OPEN = TextId::kCmdRichOpen,
    CMD_SAVE = TextId::kCmdRichSave,
    CMD_CUT = TextId::kCmdRichCut,
    CMD_COPY = TextId::kCmdRichCopy,
    CMD_PASTE = TextId::kCmdRichPaste,
    CMD_UNDO = TextId::kCmdRichUndo,
    CMD_REDO = TextId::kCmdRichRedo,
    CMD_LINE_SPACING = TextId::kCmdRichLineSpacing,
    CMD_CHAR_SPACING = TextId::kCmdRichCharSpacing,
    CMD_FONT = TextId::kCmdTableFontDialog,
    CMD_BOLD = TextId::kTableBold,
    CMD_ITALIC = TextId::kTableItalic,
    CMD_UNDERLINE = TextId::kTableUnderline,
    CMD_LEFT = TextId::kTableAlignLeft,
    CMD_CENTER = TextId::kTableAlignCenter,
    CMD_RIGHT = TextId::kTableAlignRight,
    CMD_TOP = TextId::kCmdTableAlignTop,
    CMD_MIDDLE = TextId::kCmdTableAlignMiddle,
    CMD_BOTTOM = TextId::kCmdTableAlignBottom,
    CMD_COLOUR = TextId::kTableTextColour,
    CMD_AUTO_COLOUR = TextId::kCmdRichAutoColour,
    CMD_MORE_COLOURS = TextId::kCmdRichMoreColours,
};

// In pixels: 180 twips are 9 points, and 9 * 4 / 3 = 12. Stands in for a paragraph with single
// spacing, both in the spin box and as the start of the first step.
constexpr int kDefaultLineSpacing = 12; // 180 twips

// The text edit: a key that edits the text in several document changes is one undo step, so each
// undo click undoes one key of the user's. Enter is such a key: on an empty line it first takes
// the line's format back to the default, and on a line it inserts the paragraph and its formats.
class CRichTextEdit : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->matches(QKeySequence::InsertParagraphSeparator) &&
            !event->matches(QKeySequence::InsertLineSeparator)) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        // An edit block belongs to the document, not to the cursor that opens it, so the changes
        // the base class makes through the widget's own cursor fall into this step too.
        QTextCursor step(document());
        step.beginEditBlock();
        QTextEdit::keyPressEvent(event);
        step.endEditBlock();
    }
};

QIcon Swatch(COLORREF colour)
{
    QPixmap pm(16, 16);
    pm.fill(ColorRefToQColor(colour));
    return QIcon(pm);
}

// A spin edit whose buttons step the selection's spacing; typing changes nothing.
class SpacingSpin : public QSpinBox
{
public:
    // The callback gets the signed number of steps. The value on show is set only from outside, by
    // UpdateToolbars, once the text has its new spacing.
    SpacingSpin(QWidget* parent, std::function<void(int)> onStep)
        : QSpinBox(parent), m_onStep(std::move(onStep))
    {
        // Wide enough for negative letter spacing; setValue would clamp a spacing outside the
        // range and the box would show a wrong number.
        setRange(-999, 9999);
        setFixedWidth(100);
        setKeyboardTracking(false);
    }
    // The base class is not called, so the number does not move by itself. Arrow keys and the
    // mouse wheel also arrive here.
    void stepBy(int steps) override
    {
        if (m_onStep)
            m_onStep(steps);
    }

protected:
    // Both buttons stay enabled at the ends of the range, because a step acts on the selection's
    // spacing and not on the number shown.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void(int)> m_onStep;
};

// In points, while the formats hold pixels. The box is editable, so these are only suggestions.
const int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

void SetPixelSize(QTextCharFormat& f, int pixels)
{
    CRichTextDocument::SetPixelSize(f, pixels);
}

int PixelSizeOf(const QTextCharFormat& f, const QFont& fallback)
{
    return CRichTextDocument::PixelSizeOf(f, fallback);
}

} // namespace

// The area may be null: the format size then keeps its initial value, the border counts as 0 and
// there is no preview window.
CLedScreenRichEditDlg::CLedScreenRichEditDlg(CLedAreaObj* area, QWidget* parent)
    : CLedDialog(parent), m_pArea(area)
{
    setObjectName(QStringLiteral("richTextEditor"));
    SetCaptionId(TextId::kRichEditor);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    if (area)
        m_formatSize = QSize(area->m_nWidth, area->m_nHeight);

    m_pEdit = new CRichTextEdit(this);
    m_pEdit->setObjectName(QStringLiteral("richEdit"));
    // The widget only shows the document; m_doc keeps it, which is why the destructor has to
    // remove the widget first.
    m_pEdit->setDocument(m_doc.Text());
    m_pEdit->setAcceptRichText(true);
    m_pEdit->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // A black page as on the sign; the caret and text without a colour of their own are red.
    QPalette pal = m_pEdit->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, ColorRefToQColor(RTF_AUTOMATIC_TEXT_COLOUR));
    m_pEdit->setPalette(pal);

    connect(&m_doc, &CRichTextDocument::report, this, &CLedScreenRichEditDlg::ShowMessage);
    // Loading replaces the whole text, so the caret goes to the start and every page is rendered
    // again.
    connect(&m_doc, &CRichTextDocument::loaded, this, [this] {
        m_pEdit->moveCursor(QTextCursor::Start);
        RefreshPreview();
        UpdateToolbars();
    });
    connect(&m_doc, &CRichTextDocument::cleared, this, [this] {
        ApplyDefaultFormat();
        RefreshPreview();
    });
    connect(&m_doc, &CRichTextDocument::saved, this, [this](const QString& path) {
        SetCaption();
        emit documentSaved(path);
    });

    // Has to come before the layout, which places the bars made here, and before the cursor
    // signals below are connected.
    BuildToolbars();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pFileBar);
    top->addStretch(1);
    auto* pagesCaption = new QLabel(this);
    SetTextId(pagesCaption, TextId::kTablePageCount);
    m_pPageCount = new QLabel(QStringLiteral("0"), this);
    m_pPageCount->setObjectName(QStringLiteral("pageCount"));
    m_pPageCount->setMinimumWidth(32);
    top->addWidget(pagesCaption);
    top->addWidget(m_pPageCount);
    layout->addLayout(top);
    layout->addWidget(m_pFormatBar);
    layout->addWidget(m_pEdit, 1);

    // Where the text changed since the preview was last rendered: the preview keeps its pages
    // before that. A change the editor or the document makes itself (loading, default formats)
    // is followed by a whole rendering.
    connect(m_doc.Text(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        // The smallest position wins: changes at 40 and then at 25 leave 25. -1 means nothing has
        // changed since the last rendering, and 0 makes the next one start at the first page.
        m_nChangedFrom =
            Updating() ? 0 : (m_nChangedFrom < 0 ? position : std::min(m_nChangedFrom, position));
    });
    // QTextDocument emits contentsChange before contentsChanged, so the position is already
    // recorded when this runs.
    connect(m_doc.Text(), &QTextDocument::contentsChanged, this, [this] {
        if (!Updating())
            RefreshPreviewFrom(m_nChangedFrom);
    });
    // UpdateToolbars dereferences the boxes and buttons made in BuildToolbars, so these signals
    // may only be connected after it.
    connect(m_pEdit, &QTextEdit::cursorPositionChanged, this, &CLedScreenRichEditDlg::UpdateToolbars);
    connect(m_pEdit, &QTextEdit::currentCharFormatChanged, this, &CLedScreenRichEditDlg::UpdateToolbars);
}

CLedScreenRichEditDlg::~CLedScreenRichEditDlg()
{
    // The preview window was handed m_pEdit for its rendering, so it has to finish before the
    // widget is deleted.
    EndRichPreview();
    // The editor goes before the document it shows (the children would go after the members).
    delete m_pEdit;
    m_pEdit = nullptr;
}

// Each row gives the id, icon, action, whether the button stays pressed, the bar and, for a
// control row, the widget. The widget pointers are copied when the table is made, so BuildToolbars
// creates the controls before calling this.
QList<ToolCommand> CLedScreenRichEditDlg::CommandTable()
{
    enum
    {
        kFileBar,
        kFormatBar
    };
    const int sep = ToolCommand::kSeparator;
    const int control = ToolCommand::kControl;
    // The inner lambda copies the alignment, because it runs on a later click, when this
    // function's arguments are gone.
    auto align = [this](Qt::Alignment alignment) { return [this, alignment] { ApplyAlignment(alignment); }; };
    // 0 is top, 1 middle and 2 bottom, the same values m_nVAlign holds.
    auto vAlign = [this](int vAlign) { return [this, vAlign] { ApplyVAlign(vAlign); }; };
    return {
        {CMD_NEW, "document-new", [this] { NewDocument(); }, false, kFileBar},
        {CMD_OPEN, "document-open", [this] { OnOpen(); }, false, kFileBar},
        {CMD_SAVE, "document-save", [this] { SaveDocumentAs(); }, false, kFileBar},
        {sep, nullptr, {}, false, kFileBar},
        {CMD_CUT, "edit-cut", [this] { m_pEdit->cut(); }, false, kFileBar},
        {CMD_COPY, "edit-copy", [this] { m_pEdit->copy(); }, false, kFileBar},
        {CMD_PASTE, "edit-paste", [this] { m_pEdit->paste(); }, false, kFileBar},
        {sep, nullptr, {}, false, kFileBar},
        {CMD_UNDO, "edit-undo", [this] { m_pEdit->undo(); }, false, kFileBar},
        {CMD_REDO, "edit-redo", [this] { m_pEdit->redo(); }, false, kFileBar},
        {sep, nullptr, {}, false, kFileBar},
        {control, nullptr, {}, false, kFileBar, m_pLineSpacing},
        {control, nullptr, {}, false, kFileBar, m_pCharSpacing},

        {CMD_FONT, "preferences-desktop-font", [this] { OnFontDialog(); }, false, kFormatBar},
        {control, nullptr, {}, false, kFormatBar, m_pFontBox},
        {control, nullptr, {}, false, kFormatBar, m_pSizeBox},
        {sep, nullptr, {}, false, kFormatBar},
        {CMD_BOLD, "format-text-bold", [this] { OnBold(); }, true, kFormatBar},
        {CMD_ITALIC, "format-text-italic", [this] { OnItalic(); }, true, kFormatBar},
        {CMD_UNDERLINE, "format-text-underline", [this] { OnUnderline(); }, true, kFormatBar},
        {sep, nullptr, {}, false, kFormatBar},
        {CMD_LEFT, "format-justify-left", align(Qt::AlignLeft), true, kFormatBar},
        {CMD_CENTER, "format-justify-center", align(Qt::AlignHCenter), true, kFormatBar},
        {CMD_RIGHT, "format-justify-right", align(Qt::AlignRight), true, kFormatBar},
        {sep, nullptr, {}, false, kFormatBar},
        {CMD_TOP, "", vAlign(0), true, kFormatBar},
        {CMD_MIDDLE, "", vAlign(1), true, kFormatBar},
        {CMD_BOTTOM, "", vAlign(2), true, kFormatBar},
        {sep, nullptr, {}, false, kFormatBar},
        {control, nullptr, {}, false, kFormatBar, m_pColourButton},
    };
}

void CLedScreenRichEditDlg::BuildToolbars()
{
    // The bars and the controls on them, in the order they take the focus; then the commands.
    m_pFileBar = new QToolBar(this);
    SetTextId(m_pFileBar, TextId::kRichFileBar);
    m_pFileBar->setIconSize(QSize(16, 16));
    m_pLineSpacing = new SpacingSpin(m_pFileBar, [this](int steps) { StepLineSpacing(steps); });
    m_pLineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    m_pCharSpacing = new SpacingSpin(m_pFileBar, [this](int steps) { StepCharSpacing(steps); });
    m_pCharSpacing->setObjectName(QStringLiteral("charSpacing"));

    m_pFormatBar = new QToolBar(this);
    SetTextId(m_pFormatBar, TextId::kTableTextFormat);
    m_pFormatBar->setIconSize(QSize(16, 16));
    m_pFontBox = new QFontComboBox(m_pFormatBar);
    m_pFontBox->setObjectName(QStringLiteral("fontName"));
    m_pFontBox->setMaximumWidth(150);
    // QComboBox sends activated only for a choice by the user, even when the same entry is picked
    // again. That lets the font on show be applied to a selection of mixed fonts.
    connect(m_pFontBox, &QComboBox::activated, this, [this](int) {
        if (m_bUpdating)
            return;
        const QString family = m_pFontBox->currentFont().family();
        ApplyCharFormatChange([&](QTextCharFormat& f) { f.setFontFamilies({family}); });
    });
    m_pSizeBox = new QComboBox(m_pFormatBar);
    m_pSizeBox->setObjectName(QStringLiteral("fontSize"));
    m_pSizeBox->setEditable(true);
    for (int pt : kPointSizes)
        m_pSizeBox->addItem(QString::number(pt));
    m_pSizeBox->setMaximumWidth(60);
    connect(m_pSizeBox, &QComboBox::activated, this, [this](int) {
        // Only whole numbers count: "14" is applied, while "10.5" or a word fails toInt and
        // changes nothing.
        bool ok = false;
        const int points = m_pSizeBox->currentText().toInt(&ok);
        if (ok && !m_bUpdating)
            ApplyPointSize(points);
    });
    m_pColourButton = new QToolButton(m_pFormatBar);
    m_pColourButton->setObjectName(QStringLiteral("cmd%1").arg(int(CMD_COLOUR)));
    // A click on the button itself applies the current colour again; only the arrow beside it
    // opens the menu.
    m_pColourButton->setPopupMode(QToolButton::MenuButtonPopup);
    SetToolTipId(m_pColourButton, TextId::kTableTextColour);
    auto* menu = new QMenu(m_pColourButton);
    // In the order of the colour indexes 0, 1 and 2, since the loop uses i both for the name and
    // for ColorIndexToRgb.
    const int colourIds[] = {TextId::kColorRed, TextId::kColorGreen, TextId::kColorYellow};
    for (int i = 0; i < 3; ++i) {
        const COLORREF colour = ColorIndexToRgb(unsigned(i));
        QAction* a = menu->addAction(Swatch(colour), LoadStr(colourIds[i]));
        a->setObjectName(QStringLiteral("colour%1").arg(i));
        // The text id in the data serves twice: RetranslateUi reloads the name with it and
        // CommandAction finds the entry by it.
        a->setData(colourIds[i]);
        connect(a, &QAction::triggered, this, [this, colour] { SetTextColour(colour); });
    }
    menu->addSeparator();
    // Only the part before the first line break is the label; the section call drops the rest of
    // the text.
    m_pAutoColour = menu->addAction(LoadStr(CMD_AUTO_COLOUR).section(QLatin1Char('\n'), 0, 0));
    m_pAutoColour->setObjectName(QStringLiteral("cmd%1").arg(int(CMD_AUTO_COLOUR)));
    m_pAutoColour->setData(int(CMD_AUTO_COLOUR));
    connect(m_pAutoColour, &QAction::triggered, this, &CLedScreenRichEditDlg::SetAutomaticColour);
    QAction* more = menu->addAction(LoadStr(CMD_MORE_COLOURS));
    more->setObjectName(QStringLiteral("cmd%1").arg(int(CMD_MORE_COLOURS)));
    more->setData(int(CMD_MORE_COLOURS));
    connect(more, &QAction::triggered, this, &CLedScreenRichEditDlg::OnMoreColours);
    m_pColourButton->setMenu(menu);
    m_pColourButton->setIcon(Swatch(m_crTextColor));
    connect(m_pColourButton, &QToolButton::clicked, this, &CLedScreenRichEditDlg::OnTextColour);

    BuildToolBars(CommandTable(), Bars(), this);
    RetranslateUi();
}

void CLedScreenRichEditDlg::RetranslateUi()
{
    RetranslateToolBars(Bars());
    // The separator carries no data, so its id reads as 0 and it is skipped.
    for (QAction* a : m_pColourButton->menu()->actions())
        if (a->data().toInt() > 0)
            a->setText(LoadStr(a->data().toInt()).section(QLatin1Char('\n'), 0, 0));
    m_pLineSpacing->setToolTip(LoadStr(CMD_LINE_SPACING).section(QLatin1Char('\n'), 0, 0));
    m_pCharSpacing->setToolTip(LoadStr(CMD_CHAR_SPACING).section(QLatin1Char('\n'), 0, 0));
    m_pFontBox->setToolTip(LoadStr(TextId::kTableFontName));
    m_pSizeBox->setToolTip(LoadStr(TextId::kTableFontSize));
    SetCaption();
}

// Looks on the bars first and then in the colour menu. The result is null for an id that neither
// has, so callers test it.
QAction* CLedScreenRichEditDlg::CommandAction(int id) const
{
    if (QAction* a = FindToolCommand(Bars(), id))
        return a;
    for (QAction* a : m_pColourButton->menu()->actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

void CLedScreenRichEditDlg::SetFormatSize(QSize size)
{
    m_formatSize = size;
    m_pEdit->setLineWrapColumnOrWidth(WrapWidth());
}

// Only remembered here: OnInitDialog does the move, so the position has to be set before the
// dialog starts.
void CLedScreenRichEditDlg::SetPosition(QPoint pos)
{
    m_pos = pos;
    m_bPositioned = true;
}

// Stores the value without rendering, for use before the dialog starts; ApplyVAlign is the form
// for a running editor. Values outside 0 to 2 are clamped.
void CLedScreenRichEditDlg::SetVAlign(int vAlign)
{
    m_nVAlign = std::clamp(vAlign, 0, 2);
}

int CLedScreenRichEditDlg::WrapWidth() const
{
    // The pages are rendered inside the area's border.
    const int border = m_pArea ? m_pArea->ContentBorder() : 0;
    // The border is taken off on both sides: a width of 128 with a border of 1 wraps at 126. A
    // border that leaves no room still gives 1, so the width is never zero or negative.
    return std::max(1, m_formatSize.width() - 2 * border);
}

void CLedScreenRichEditDlg::SetCaption()
{
    const QString title = LoadStr(TextId::kRichEditor);
    const QString path = m_doc.FilePath();
    setWindowTitle(path.isEmpty() ? title : QStringLiteral("%1  %2").arg(title, path));
}

void CLedScreenRichEditDlg::ShowMessage(const QString& text)
{
    Messages::Tell(this, LoadStr(TextId::kRichEditor), text, Messages::Icon::Warning);
}

// Looked up anew on each call, so no pointer to the window is kept here. Null without an area,
// without a window, or when the window cannot show rich text.
IRichTextPreview* CLedScreenRichEditDlg::PreviewWindow() const
{
    return m_pArea ? dynamic_cast<IRichTextPreview*>(m_pArea->m_pPreviewWnd) : nullptr;
}

void CLedScreenRichEditDlg::EndRichPreview()
{
    if (IRichTextPreview* window = PreviewWindow())
        window->EndRichPreview();
}

bool CLedScreenRichEditDlg::OnInitDialog()
{
    CLedDialog::OnInitDialog();
    // The wrap width is set before loading, so the lines break in the editor at the width the
    // pages have.
    m_pEdit->setLineWrapColumnOrWidth(WrapWidth());
    m_doc.ApplyDefaultFormat();
    ApplyDefaultFormat();
    const QString path = m_doc.FilePath();
    // A path whose file does not exist yet is no error: the editor starts with an empty text and
    // keeps the path.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // A file that does not load stays as it is: this editor never writes over it.
        if (!LoadDocument(path))
            m_doc.SetProtected(true);
    }
    SetCaption();
    const int scroll = m_pEdit->verticalScrollBar()->sizeHint().width();
    // Wide enough that a whole line fits beside the scroll bar: a wrap width of 600 and a bar of
    // 16 ask for 632. The screen's free area has the last word, so a very wide area scrolls
    // instead.
    QSize size(std::max({480, sizeHint().width(), WrapWidth() + scroll + 16}),
               std::max(300, sizeHint().height()));
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    if (m_bPositioned)
        move(m_pos);
    // Rendered here in any case, because changes made while Updating() holds do not start a
    // rendering themselves.
    RefreshPreview();
    UpdateToolbars();
    m_pEdit->setFocus();
    return true;
}

void CLedScreenRichEditDlg::OnOK()
{
    OnCancel(); // no OK button: Enter in the text is a new line, the dialog keys close as the close box
}

void CLedScreenRichEditDlg::OnCancel()
{
    // When the text could not be saved the dialog stays open. The result is Rejected even after a
    // successful save; the documentSaved signal is what reports that.
    if (SaveOnClose())
        EndDialog(QDialog::Rejected);
}

// ---- formats

void CLedScreenRichEditDlg::ApplyDefaultFormat()
{
    // Moving the caret and setting the format both emit signals that lead to UpdateToolbars; the
    // flag keeps them from acting halfway through.
    m_bUpdating = true;
    QTextCursor cursor(m_doc.Text());
    cursor.movePosition(QTextCursor::Start);
    m_pEdit->setTextCursor(cursor);
    m_pEdit->setCurrentCharFormat(m_doc.DefaultCharFormat());
    m_bUpdating = false;
}

// The change is made on an empty format, so only the properties it sets are merged. A selection
// with several fonts keeps them when it is made bold. Without a selection the format applies to
// what is typed next.
void CLedScreenRichEditDlg::ApplyCharFormatChange(const std::function<void(QTextCharFormat&)>& change)
{
    {
        // The rendering runs inside the merge, through the document's signals, so the wait cursor
        // covers it as well.
        const CWaitCursor wait;
        QTextCharFormat f;
        change(f);
        m_pEdit->mergeCurrentCharFormat(f); // a changed text renders the preview again
    }
    UpdateToolbars();
}

void CLedScreenRichEditDlg::ApplyPointSize(int points)
{
    // A point is 4/3 pixel: 12 points give 16 pixels, 10 points give 13. Zero or less becomes 1
    // pixel, and sizes above 1638 points stay at 2184.
    const int pixels = std::clamp(qRound(points * 4.0 / 3.0), 1, 2184);
    ApplyCharFormatChange([&](QTextCharFormat& f) { SetPixelSize(f, pixels); });
}

void CLedScreenRichEditDlg::OnBold()
{
    // Any weight above normal counts as bold, here and in UpdateToolbars. The state at the caret
    // decides for the whole selection, so mixed text becomes uniform.
    const bool bold = m_pEdit->currentCharFormat().fontWeight() > QFont::Normal;
    ApplyCharFormatChange([&](QTextCharFormat& f) { f.setFontWeight(bold ? QFont::Normal : QFont::Bold); });
}

void CLedScreenRichEditDlg::OnItalic()
{
    const bool italic = m_pEdit->currentCharFormat().fontItalic();
    ApplyCharFormatChange([&](QTextCharFormat& f) { f.setFontItalic(!italic); });
}

void CLedScreenRichEditDlg::OnUnderline()
{
    const bool underline = m_pEdit->currentCharFormat().fontUnderline();
    ApplyCharFormatChange([&](QTextCharFormat& f) { f.setFontUnderline(!underline); });
}

void CLedScreenRichEditDlg::OnFontDialog()
{
    const QTextCharFormat current = m_pEdit->currentCharFormat();
    QFont start = current.font();
    // The dialog works in points, so the pixel size is converted first: 16 pixels open it at 12
    // points.
    start.setPointSizeF(PixelSizeOf(current, m_pEdit->document()->defaultFont()) * 0.75);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, start, this);
    if (!ok)
        return;
    ApplyCharFormatChange([&](QTextCharFormat& f) {
        f.setFontFamilies({font.family()});
        // Back to pixels, and never below 1: a choice of 10.5 points is stored as 14 pixels.
        SetPixelSize(f, std::max(1, qRound(font.pointSizeF() * 4 / 3)));
        f.setFontWeight(font.weight());
        f.setFontItalic(font.italic());
        f.setFontUnderline(font.underline());
        f.setFontStrikeOut(font.strikeOut());
    });
}

// The colour is also remembered, so later clicks on the button apply it again. It is the colour
// last chosen, not the one at the caret: UpdateToolbars leaves it alone.
void CLedScreenRichEditDlg::SetTextColour(COLORREF colour)
{
    m_crTextColor = colour;
    m_pColourButton->setIcon(Swatch(colour));
    OnTextColour();
}

void CLedScreenRichEditDlg::OnTextColour()
{
    QTextCharFormat f;
    f.setForeground(ColorRefToQColor(m_crTextColor));
    m_pEdit->mergeCurrentCharFormat(f);
    UpdateToolbars();
}

void CLedScreenRichEditDlg::SetAutomaticColour()
{
    // The automatic colour is the page's text colour: red (the system's would be black on black).
    SetTextColour(RTF_AUTOMATIC_TEXT_COLOUR);
}

void CLedScreenRichEditDlg::OnMoreColours()
{
    // A cancelled dialog returns an invalid colour, and both text and button then stay as they
    // are.
    const QColor chosen = QColorDialog::getColor(ColorRefToQColor(m_crTextColor), this);
    if (chosen.isValid())
        SetTextColour(QColorToColorRef(chosen));
}

void CLedScreenRichEditDlg::ApplyAlignment(Qt::Alignment alignment)
{
    {
        const CWaitCursor wait;
        m_pEdit->setAlignment(alignment);
    }
    UpdateToolbars();
}

void CLedScreenRichEditDlg::ApplyVAlign(int vAlign)
{
    m_nVAlign = std::clamp(vAlign, 0, 2);
    // The vertical alignment is not part of the document, so no change signal follows and the
    // rendering has to be started here. It starts from the first page, since the setting applies
    // to all of them.
    RefreshPreview();
    UpdateToolbars();
}

void CLedScreenRichEditDlg::StepLineSpacing(int steps)
{
    QTextCursor cursor = m_pEdit->textCursor();
    QTextBlockFormat bf = cursor.blockFormat();
    // Single spacing carries no height in pixels, so it counts as 0 and the step starts from the
    // default: one step up gives 13, one down 11. A height stepped down to 0 reads as the default
    // again next time.
    int spacing = bf.lineHeightType() == QTextBlockFormat::SingleHeight ? 0 : qRound(bf.lineHeight());
    if (spacing <= 0)
        spacing = kDefaultLineSpacing;
    QTextBlockFormat change;
    // A minimum height lets a line with taller characters grow instead of cutting them off.
    change.setLineHeight(std::max(0, spacing + steps), QTextBlockFormat::MinimumHeight);
    {
        const CWaitCursor wait;
        // Every paragraph the selection touches gets the same height, counted from the caret's
        // paragraph.
        cursor.mergeBlockFormat(change);
    }
    UpdateToolbars();
}

void CLedScreenRichEditDlg::StepCharSpacing(int steps)
{
    const QTextCharFormat current = m_pEdit->currentCharFormat();
    // Letter spacing given as a percentage is no pixel value and counts as 0. The result may be
    // negative, which moves the letters closer together.
    const int spacing =
        current.fontLetterSpacingType() == QFont::AbsoluteSpacing ? qRound(current.fontLetterSpacing()) : 0;
    ApplyCharFormatChange([&](QTextCharFormat& f) {
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(spacing + steps);
    });
}

void CLedScreenRichEditDlg::UpdateToolbars()
{
    // Setting the controls can emit signals that lead back here, so a nested call ends at once.
    if (Updating())
        return;
    m_bUpdating = true;
    const QTextCharFormat f = m_pEdit->currentCharFormat();
    if (QAction* a = CommandAction(CMD_BOLD))
        a->setChecked(f.fontWeight() > QFont::Normal);
    if (QAction* a = CommandAction(CMD_ITALIC))
        a->setChecked(f.fontItalic());
    if (QAction* a = CommandAction(CMD_UNDERLINE))
        a->setChecked(f.fontUnderline());
    const Qt::Alignment align = m_pEdit->alignment() & Qt::AlignHorizontal_Mask;
    if (QAction* a = CommandAction(CMD_LEFT))
        a->setChecked(!(align & (Qt::AlignHCenter | Qt::AlignRight)));
    // Left is checked above for anything neither centred nor right, so justified text shows as
    // left too.
    if (QAction* a = CommandAction(CMD_CENTER))
        a->setChecked(align & Qt::AlignHCenter);
    if (QAction* a = CommandAction(CMD_RIGHT))
        a->setChecked(align & Qt::AlignRight);
    const int vIds[] = {CMD_TOP, CMD_MIDDLE, CMD_BOTTOM};
    for (int i = 0; i < 3; ++i)
        if (QAction* a = CommandAction(vIds[i]))
            a->setChecked(i == m_nVAlign);
    const QStringList families = f.fontFamilies().toStringList();
    // Text without a font family of its own shows the document's default font, so the box is not
    // left on the family of the previous position.
    m_pFontBox->setCurrentFont(
        QFont(families.isEmpty() ? m_pEdit->document()->defaultFont().family() : families.first()));
    const int pixels = PixelSizeOf(f, m_pEdit->document()->defaultFont());
    // The rounding undoes that of ApplyPointSize: 10 points were stored as 13 pixels, and 13 *
    // 0.75 = 9.75 shows as 10 again.
    m_pSizeBox->setEditText(QString::number(qRound(pixels * 0.75)));
    const QTextBlockFormat bf = m_pEdit->textCursor().blockFormat();
    const int line = bf.lineHeightType() == QTextBlockFormat::SingleHeight ? 0 : qRound(bf.lineHeight());
    // Shows the same default StepLineSpacing starts from, so the first step moves the number by
    // one.
    m_pLineSpacing->setValue(line > 0 ? line : kDefaultLineSpacing);
    m_pCharSpacing->setValue(
        f.fontLetterSpacingType() == QFont::AbsoluteSpacing ? qRound(f.fontLetterSpacing()) : 0);
    m_bUpdating = false;
}

// ---- the preview

void CLedScreenRichEditDlg::RefreshPreview()
{
    // Position 0 means that no page before the change can be kept.
    RefreshPreviewFrom(0);
}

void CLedScreenRichEditDlg::RefreshPreviewFrom(int changedFrom)
{
    // Reset before rendering, so a change reported from now on counts for the next one. The
    // argument is a copy and keeps its value.
    m_nChangedFrom = -1;
    if (IRichTextPreview* window = PreviewWindow()) {
        window->PreviewRichEdit(m_pEdit, m_nVAlign, changedFrom);
        m_nPageCount = window->RichPageCount();
    } else {
        // No picture window to show it (a dynamic area): the page count alone, as the card's.
        // Every page is counted; only the last paragraph's are drawn.
        tagRtfSource source{};
        source.m_nType = RTF_SRC_RICHEDIT;
        source.m_pSource = const_cast<void*>(static_cast<const void*>(m_pEdit->document()));
        source.m_nVAlign = m_nVAlign;
        const int border = m_pArea ? m_pArea->ContentBorder() : 0;
        // The height loses the border on both sides as the width does in WrapWidth, and stays at
        // least 1.
        const tagRtfSize size{WrapWidth(), std::max(1, m_formatSize.height() - 2 * border)};
        // characterCount includes the closing paragraph mark: "abc" counts 4 and gives 3. An empty
        // text counts 1, and the lower limit then makes the position 1.
        const int end = std::max(1, m_pEdit->document()->characterCount() - 1);
        RTF_HBITMAP* pages = nullptr;
        int32_t drawn = 0, first = 0;
        // A negative result counts as no pages.
        m_nPageCount = std::max(0, RtfToBitmapsFrom(&source, &size, nullptr, end, &pages, &drawn, &first));
        // The array holds only the bitmaps drawn, fewer than the pages counted when earlier ones
        // were skipped, so drawn is the limit here. The bitmaps are freed before the array that
        // lists them.
        for (int32_t i = 0; i < drawn; ++i)
            RTF_FreeBitmap(pages[i]);
        RTF_FreePtr(pages);
    }
    m_pPageCount->setText(QString::number(m_nPageCount));
}

// ---- documents

bool CLedScreenRichEditDlg::SaveDocumentAs()
{
    QString target =
        Messages::ChooseToSave(this, LoadStr(TextId::kFileSaveAsTitle), LoadStr(TextId::kRichFilterRtf),
                               m_doc.SaveAsProposal(), QStringLiteral("rtf"));
    // A cancelled choice reports false and nothing is written.
    if (target.isEmpty())
        return false;
    // "text" becomes "text.rtf", while a name with any suffix is kept as typed.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".rtf");
    return SaveDocument(target);
}

// True means the caller may go on to close or clear the text, not that something was written.
bool CLedScreenRichEditDlg::SaveOnClose()
{
    if (m_doc.NeedsName() && m_doc.IsModified()) {
        // A new text, or one that must not go over its file: saved under a name of the user's;
        // cancelling the name closes without adding anything.
        QString target =
            Messages::ChooseToSave(this, LoadStr(TextId::kFileSaveAsTitle), LoadStr(TextId::kRichFilterRtf),
                                   m_doc.NewTextProposal(), QStringLiteral("rtf"));
        // Unlike in SaveDocumentAs, a cancelled name counts as consent: the dialog closes, or
        // NewDocument goes on to clear the text.
        if (target.isEmpty())
            return true;
        if (QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".rtf");
        return SaveDocument(target);
    }
    // Reached by a text with a usable file name and also by an untouched new one; the document
    // decides whether there is anything to write.
    return m_doc.AutoSave();
}

void CLedScreenRichEditDlg::NewDocument()
{
    if (!SaveOnClose())
        return; // the text stays when it could not be saved
    ClearDocument();
}

void CLedScreenRichEditDlg::OnOpen()
{
    // Qt's file dialogs separate filters with ";;", and the first one, RTF, comes preselected.
    const QString filter =
        LoadStr(TextId::kRichFilterRtf) + QStringLiteral(";;") + LoadStr(TextId::kRichFilterWord);
    // value(0) yields an empty path when the list of chosen files is empty, where indexing it
    // directly would be invalid.
    OpenDocument(
        Messages::ChooseToOpen(this, LoadStr(TextId::kFileOpenTitle), filter, DocumentDir()).value(0));
}
