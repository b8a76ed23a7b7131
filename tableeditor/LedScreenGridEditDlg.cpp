/*
 * Runs the table editor window, joining a document that holds the grid and its file, a view that
 * shows and edits the cells, and toolbars built from one command table. Most commands change the
 * document's grid directly and end in AfterCommand, which marks the change, redraws the view and
 * sets the toolbars from the focus cell. Changes made in the view arrive as signals instead. The
 * text of an open cell edit reaches the grid only when that edit ends, so saving, opening, closing
 * and commands that restructure the cells end it first.
 */
#include "tableeditor/LedScreenGridEditDlg.h"

#include "forms/LedWidgetText.h"
#include "forms/MessageService.h"
#include "forms/TextFormat.h"
#include "model/LedAreaObj.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "platform/ColorIndex.h"
#include "platform/GdiDraw.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "tableeditor/GridView.h"
#include "tableeditor/LedScreenGridPropertyDlg.h"
#include "tables/GridEditing.h"
#include "tables/SheetReader.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
namespace {

// The command numbers are text ids as well, and the same number finds a command's action again
// through CommandAction.
enum : int
{
    CMD_NEW = TextId::kCmdTableNew,
    CMD_OPEN = TextId::kCmdTableOpen,
    CMD_SAVE = TextId::kCmdTableSave,
    CMD_CUT = TextId::kCmdTableCut,
    CMD_COPY = TextId::kCmdTableCopy,
    CMD_PASTE = TextId::kCmdTablePaste,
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
    CMD_PROPERTIES = TextId::kCmdTableProperties,
    CMD_ADD_ROW = TextId::kCmdTableAddRow,
    CMD_ADD_COL = TextId::kCmdTableAddColumn,
    CMD_DEL_ROW = TextId::kCmdTableDeleteRow,
    CMD_DEL_COL = TextId::kCmdTableDeleteColumn,
    CMD_MERGE = TextId::kCmdTableMerge,
    CMD_SPLIT = TextId::kCmdTableSplit,
};

// The close question: save under another name, discard the changes, or stay (a CloseChoice).
int AskOnClose(QWidget* parent, const QString& text)
{
    IMessageService::Question question;
    question.parent = parent;
    question.title = LoadStr(TextId::kTableEditor);
    question.text = text;
    question.icon = IMessageService::Icon::Warning;
    // The choices answer with their index: kCloseSaveAs, kCloseDiscard.
    question.choices = {{LoadStr(TextId::kTableSaveAsButton), QMessageBox::AcceptRole},
                        {LoadStr(TextId::kTableDiscardButton), QMessageBox::DestructiveRole}};
    question.buttons = QMessageBox::Cancel;
    // Whatever else comes back, Cancel included, is turned into kCloseCancel, so CanClose has just
    // three answers to handle and stays open in doubt.
    const int answer = Messages::Ask(question);
    return answer == CLedScreenGridEditDlg::kCloseSaveAs || answer == CLedScreenGridEditDlg::kCloseDiscard
               ? answer
               : int(CLedScreenGridEditDlg::kCloseCancel);
}

QIcon Swatch(COLORREF colour)
{
    QPixmap pm(16, 16);
    pm.fill(ColorRefToQColor(colour));
    return QIcon(pm);
}

// The width and height boxes: the spin buttons apply the number in the box plus their step
// to the selection; typing a number alone changes nothing.
class StepSpin : public QSpinBox
{
public:
    StepSpin(QWidget* parent, std::function<void(int)> onStep) : QSpinBox(parent), m_onStep(std::move(onStep))
    {
        setRange(0, 9999);
        setFixedWidth(60);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        // While a number is being typed the spin box keeps its old value and sends no change;
        // stepBy therefore reads the text itself.
        setKeyboardTracking(false);
    }
    void stepBy(int steps) override
    {
        bool ok = false;
        // The number in the box counts even if it was not yet taken over: with 80 set and 120
        // typed, one step up gives 121. Text that is no number falls back to the last value, and
        // 9999 plus a step stays 9999.
        const int typed = lineEdit()->text().toInt(&ok);
        const int value = std::clamp((ok ? typed : this->value()) + steps, minimum(), maximum());
        // The box is set before the callback, because the callback ends in UpdateToolbars, which
        // leaves a box with the focus as it is.
        setValue(value);
        if (m_onStep)
            m_onStep(value);
    }

private:
    std::function<void(int)> m_onStep;
};

// Font sizes offered by the size box, in points.
const int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

} // namespace

CLedScreenGridEditDlg::CLedScreenGridEditDlg(QWidget* parent, CLedAreaObj* area)
    : CLedDialog(parent), m_doc(area), m_pAreaObj(area)
{
    setObjectName(QStringLiteral("tableEditor"));
    SetCaptionId(TextId::kTableEditor);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true); // resizable; the grid follows the dialog's size

    // The view works on the document's own grid, not on a copy, so toolbar commands and cell edits
    // change the same cells.
    m_pView = new CGridView(&m_doc.Grid(), this);
    m_pView->setObjectName(QStringLiteral("tableGrid"));
    // The cell being edited is saved when the edit ends.
    m_doc.SetSaveHold([this] { return m_pView && m_pView->GetEditWnd(); });
    connect(&m_doc, &CTableDocument::report, this, &CLedScreenGridEditDlg::ShowMessage);
    // An edit left open across the replacement would hand its old text to a cell of the new table.
    connect(&m_doc, &CTableDocument::aboutToReplace, this, [this] { m_pView->EndEditing(); });
    connect(&m_doc, &CTableDocument::replaced, this, [this] {
        m_pView->ResetScrollBars();
        m_pView->Refresh();
        UpdateToolbars();
    });
    // The page count is asked for after tableSaved has gone out, so directly connected listeners
    // have already dealt with the saved file.
    connect(&m_doc, &CTableDocument::saved, this, [this](const QString& path) {
        SetCaption(path);
        emit tableSaved(path);
        UpdatePageCount();
    });

    // Must come before the layout, which places the bars made here.
    BuildToolbars();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pFileBar);
    top->addWidget(m_pCellBar);
    top->addStretch(1);
    auto* pagesCaption = new QLabel(this);
    SetTextId(pagesCaption, TextId::kTablePageCount);
    m_pPageCount = new QLabel(QStringLiteral("1"), this);
    m_pPageCount->setObjectName(QStringLiteral("pageCount"));
    m_pPageCount->setMinimumWidth(24);
    top->addWidget(pagesCaption);
    top->addWidget(m_pPageCount);
    layout->addLayout(top);
    layout->addWidget(m_pFormatBar);
    layout->addWidget(m_pView, 1);

    // The view made this change itself, so the scroll bar reset and redraw of AfterCommand are
    // left out.
    connect(m_pView, &CGridView::tableChanged, this, [this] {
        MarkModified();
        UpdateToolbars();
    });
    connect(m_pView, &CGridView::gridNotify, this, [this](int code, int, int) {
        if (code == GVN_CLICK || code == GVN_ITEMCHANGED || code == GVN_RCLICK)
            UpdateToolbars();
    });
    connect(m_pView, &CGridView::clicked, this, &CLedScreenGridEditDlg::UpdateToolbars);
}

CLedScreenGridEditDlg::~CLedScreenGridEditDlg()
{
    // Stopped first, while the view that the save hold asks about still exists.
    m_doc.StopAutoSave();
    // The view goes before the grid it shows (the children would go after the members).
    delete m_pView;
    // The save hold tests this pointer; once it is null, the hold answers false and does not reach
    // into the deleted view.
    m_pView = nullptr;
}

// Builds one row for each button, separator and control. The rows copy the pointers to the font,
// size, colour, width and height controls, so these must exist before the call. The rows with true
// are the ones whose checked state UpdateToolbars sets.
QList<ToolCommand> CLedScreenGridEditDlg::CommandTable()
{
    enum
    {
        kFileBar,
        kFormatBar,
        kCellBar
    };
    const int sep = ToolCommand::kSeparator;
    const int control = ToolCommand::kControl;
    // Wraps a grid command for a button: the command's result says whether the table changed, and
    // AfterCommand takes it from there.
    auto edit = [this](bool (*command)(CGridCtrl&)) {
        return [this, command] { AfterCommand(command(m_doc.Grid())); };
    };
    // For commands that remove or join cells. An edit keeps the row and column it was opened with:
    // if it stood in row 5 while row 3 was deleted, its text would land in the former row 6.
    // Ending it first puts the text in the right cell.
    auto ended = [this](bool (*command)(CGridCtrl&)) {
        return [this, command] {
            m_pView->EndEditing();
            AfterCommand(command(m_doc.Grid()));
        };
    };
    // The format is captured by value, so the three alignment buttons can share this one wrapper.
    auto align = [this](uint32_t format) {
        return [this, format] { AfterCommand(CGridEditing::SetAlignment(m_doc.Grid(), format)); };
    };
    return {
        {CMD_NEW, "document-new", [this] { NewTable(); }, false, kFileBar},
        {CMD_OPEN, "document-open", [this] { OnOpen(); }, false, kFileBar},
        {CMD_SAVE, "document-save", [this] { Save(); }, false, kFileBar},
        {sep, nullptr, {}, false, kFileBar},
        {CMD_CUT, "edit-cut", [this] { OnCut(); }, false, kFileBar},
        {CMD_COPY, "edit-copy", [this] { OnCopy(); }, false, kFileBar},
        {CMD_PASTE, "edit-paste", [this] { OnPaste(); }, false, kFileBar},

        {CMD_FONT, "preferences-desktop-font", [this] { OnFontDialog(); }, false, kFormatBar},
        {sep, nullptr, {}, false, kFormatBar},
        {control, nullptr, {}, false, kFormatBar, m_pFontBox},
        {control, nullptr, {}, false, kFormatBar, m_pSizeBox},
        {sep, nullptr, {}, false, kFormatBar},
        {CMD_BOLD, "format-text-bold", edit(&CGridEditing::ToggleBold), true, kFormatBar},
        {CMD_ITALIC, "format-text-italic", edit(&CGridEditing::ToggleItalic), true, kFormatBar},
        {CMD_UNDERLINE, "format-text-underline", edit(&CGridEditing::ToggleUnderline), true, kFormatBar},
        {sep, nullptr, {}, false, kFormatBar},
        {CMD_LEFT, "format-justify-left", align(DT_LEFT), true, kFormatBar},
        {CMD_CENTER, "format-justify-center", align(DT_CENTER), true, kFormatBar},
        {CMD_RIGHT, "format-justify-right", align(DT_RIGHT), true, kFormatBar},
        {sep, nullptr, {}, false, kFormatBar},
        // The vertical alignments are shown but have no command here: cell text is always centred.
        {CMD_TOP, "", {}, false, kFormatBar},
        {CMD_MIDDLE, "", {}, false, kFormatBar},
        {CMD_BOTTOM, "", {}, false, kFormatBar},
        {sep, nullptr, {}, false, kFormatBar},
        {control, nullptr, {}, false, kFormatBar, m_pColourButton},

        {CMD_PROPERTIES, "document-properties", [this] { OnTableProperties(); }, false, kCellBar},
        {CMD_ADD_ROW, "list-add", edit(&CGridEditing::AppendRow), false, kCellBar},
        {CMD_ADD_COL, "go-next", edit(&CGridEditing::AppendColumn), false, kCellBar},
        {CMD_DEL_ROW, "list-remove", ended(&CGridEditing::DeleteRows), false, kCellBar},
        {CMD_DEL_COL, "go-previous", ended(&CGridEditing::DeleteColumns), false, kCellBar},
        {CMD_MERGE, "format-join-node", ended(&CGridEditing::MergeSelection), false, kCellBar},
        {CMD_SPLIT, "format-break-node", ended(&CGridEditing::SplitSelection), false, kCellBar},
        {control, nullptr, {}, false, kCellBar, m_pWidthBox},
        {control, nullptr, {}, false, kCellBar, m_pHeightBox},
    };
}

void CLedScreenGridEditDlg::BuildToolbars()
{
    // The bars and the controls on them, in the order they take the focus; then the commands.
    m_pFileBar = new QToolBar(this);
    SetTextId(m_pFileBar, TextId::kTableFileBar);
    m_pFileBar->setIconSize(QSize(16, 16));

    m_pFormatBar = new QToolBar(this);
    SetTextId(m_pFormatBar, TextId::kTableFormatBar);
    m_pFormatBar->setIconSize(QSize(16, 16));
    m_pFontBox = new QFontComboBox(m_pFormatBar);
    m_pFontBox->setObjectName(QStringLiteral("fontName"));
    SetToolTipId(m_pFontBox, TextId::kTableFontName);
    m_pFontBox->setMaximumWidth(150);
    // This signal comes from the user's choice, not from setCurrentFont. The flag is a second
    // guard against UpdateToolbars applying a font it only meant to show.
    connect(m_pFontBox, &QComboBox::activated, this, [this](int) {
        if (!m_bUpdatingBoxes)
            AfterCommand(CGridEditing::SetFaceName(m_doc.Grid(), m_pFontBox->currentFont().family()));
    });
    m_pSizeBox = new QComboBox(m_pFormatBar);
    m_pSizeBox->setObjectName(QStringLiteral("fontSize"));
    SetToolTipId(m_pSizeBox, TextId::kTableFontSize);
    // Sizes outside the list can be typed too; the handler below checks them.
    m_pSizeBox->setEditable(true);
    for (int pt : kPointSizes)
        m_pSizeBox->addItem(QString::number(pt));
    m_pSizeBox->setMaximumWidth(60);
    connect(m_pSizeBox, &QComboBox::activated, this, [this](int) {
        bool ok = false;
        const int points = m_pSizeBox->currentText().toInt(&ok);
        // Text that is not a whole number changes nothing. Numbers are brought into range: 0
        // becomes 1 and 2000 becomes 1638.
        if (ok && !m_bUpdatingBoxes)
            AfterCommand(CGridEditing::SetPointSize(m_doc.Grid(), std::clamp(points, 1, 1638)));
    });
    m_pColourButton = new QToolButton(m_pFormatBar);
    m_pColourButton->setObjectName(QStringLiteral("cmd%1").arg(int(CMD_COLOUR)));
    // The button itself applies the current colour at once, while its arrow opens the menu to pick
    // another.
    m_pColourButton->setPopupMode(QToolButton::MenuButtonPopup);
    SetToolTipId(m_pColourButton, TextId::kTableTextColour);
    // The menu starts empty. ApplyColourMenu fills it and expects it to be there.
    m_pColourButton->setMenu(new QMenu(m_pColourButton));
    connect(m_pColourButton, &QToolButton::clicked, this, &CLedScreenGridEditDlg::OnTextColour);

    m_pCellBar = new QToolBar(this);
    SetTextId(m_pCellBar, TextId::kTableCellBar);
    m_pCellBar->setIconSize(QSize(16, 16));
    // The step goes to the columns of the selection, though the box shows the width of the focus
    // cell's column.
    m_pWidthBox = new StepSpin(m_pCellBar, [this](int width) {
        AfterCommand(CGridEditing::SetSelectionColumnWidth(m_doc.Grid(), width));
    });
    m_pWidthBox->setObjectName(QStringLiteral("columnWidth"));
    SetToolTipId(m_pWidthBox, TextId::kCmdTableColumnWidth);
    m_pHeightBox = new StepSpin(m_pCellBar, [this](int height) {
        AfterCommand(CGridEditing::SetSelectionRowHeight(m_doc.Grid(), height));
    });
    m_pHeightBox->setObjectName(QStringLiteral("rowHeight"));
    SetToolTipId(m_pHeightBox, TextId::kCmdTableRowHeight);

    // Comes after the controls, whose pointers CommandTable copies, and before the lines below,
    // which look up the finished actions.
    BuildToolBars(CommandTable(), Bars(), this);
    for (int id : {int(CMD_TOP), int(CMD_MIDDLE), int(CMD_BOTTOM)})
        CommandAction(id)->setEnabled(false);
    ApplyColourMenu();
}

void CLedScreenGridEditDlg::ApplyColourMenu()
{
    // The screen's colours: red, and green and yellow on a double-colour screen.
    const CLedScreenObj* screen = m_pAreaObj ? m_pAreaObj->GetScreen() : nullptr;
    // Without an area or a screen the full choice is offered, as for colour type 1.
    const bool doubleColour = !screen || screen->m_nColorType == 1;
    QMenu* menu = m_pColourButton->menu();
    // The menu is filled again on a language change, so the old entries must go or each colour
    // would appear twice.
    menu->clear();
    const int ids[] = {TextId::kColorRed, TextId::kColorGreen, TextId::kColorYellow};
    // A double-colour screen gets the indexes 0, 1 and 2, another screen only 0, which is red. The
    // index picks both the colour and its name, so the order of ids must match that of
    // ColorIndexToRgb.
    for (int i = 0; i < (doubleColour ? 3 : 1); ++i) {
        const COLORREF colour = ColorIndexToRgb(unsigned(i));
        QAction* a = menu->addAction(Swatch(colour), LoadStr(ids[i]));
        a->setObjectName(QStringLiteral("colour%1").arg(i));
        // The colour is made current first, because OnTextColour applies m_crCurrentText.
        connect(a, &QAction::triggered, this, [this, colour] {
            SetCurrentTextColour(colour);
            OnTextColour();
        });
    }
    m_pColourButton->setIcon(Swatch(m_crCurrentText));
}

// Changes no cell by itself. The colour is used by the next OnTextColour and is passed along when
// a file is opened or a workbook imported.
void CLedScreenGridEditDlg::SetCurrentTextColour(COLORREF colour)
{
    m_crCurrentText = colour;
    m_pColourButton->setIcon(Swatch(colour));
}

void CLedScreenGridEditDlg::RetranslateUi()
{
    RetranslateToolBars(Bars());
    // The colour names are plain menu texts without ids, so the menu is rebuilt; the current
    // colour survives in m_crCurrentText.
    ApplyColourMenu();
    setWindowTitle(LoadStr(TextId::kTableEditor) + QStringLiteral("  ") + m_strCaptionPath);
}

// The callers here use the result without a null test, so an id passed in must have an action row
// in CommandTable.
QAction* CLedScreenGridEditDlg::CommandAction(int id) const
{
    return FindToolCommand(Bars(), id);
}

// Only remembers the place. OnInitDialog moves the window there, so this has to be called before
// the dialog is opened.
void CLedScreenGridEditDlg::SetPosition(int x, int y)
{
    m_nPosX = x;
    m_nPosY = y;
    m_bPositioned = true;
}

void CLedScreenGridEditDlg::SetCaption(const QString& path)
{
    // Kept so that RetranslateUi can put the title together again in the new language.
    m_strCaptionPath = path;
    setWindowTitle(LoadStr(TextId::kTableEditor) + QStringLiteral("  ") + path);
}

void CLedScreenGridEditDlg::ShowMessage(const QString& text)
{
    Messages::Tell(this, LoadStr(TextId::kTableEditor), text, Messages::Icon::Warning);
}

bool CLedScreenGridEditDlg::OnInitDialog()
{
    CLedDialog::OnInitDialog();
    m_pView->ResetSelectedRange();
    const QString path = m_doc.FilePath();
    // A path to a file that exists is loaded; an empty path or one with no file behind it starts a
    // new table.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        if (LoadFile(path)) {
            SetCaption(path);
        } else {
            // The file stays as it is: this editor never writes over it.
            m_doc.SetProtected(true);
            NewTable();
        }
    } else {
        NewTable();
    }
    // At least 600 by 256, but no larger than the screen's free area: a size hint of 820 by 200
    // gives 820 by 256, and on a free area of 800 by 480 this becomes 800 by 256.
    QSize size(std::max(600, sizeHint().width()), std::max(256, sizeHint().height()));
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    if (m_bPositioned)
        move(m_nPosX, m_nPosY);
    UpdatePageCount();
    UpdateToolbars();
    m_pView->setFocus();
    return true;
}

void CLedScreenGridEditDlg::OnOK()
{
    OnCancel(); // no OK button: the dialog keys close it as the close box does
}

// The dialog ends as rejected even when the table was saved on the way; a save is made known by
// tableSaved, not by the result.
void CLedScreenGridEditDlg::OnCancel()
{
    if (CanClose())
        EndDialog(QDialog::Rejected);
}

void CLedScreenGridEditDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape closes as the close box does, wherever the focus is; an open cell edit takes its
    // Escape itself (it cancels the edit) and never passes it on.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        reject();
        return;
    }
    CLedDialog::keyPressEvent(event);
}

// ---- files

void CLedScreenGridEditDlg::NewTable()
{
    m_doc.NewTable();
    // The default name is asked for after the document has started its new table.
    SetCaption(m_doc.DefaultName());
}

bool CLedScreenGridEditDlg::LoadFile(const QString& path)
{
    return m_doc.Load(path);
}

bool CLedScreenGridEditDlg::OpenFile(const QString& path)
{
    // The current text colour goes along for the case that cells must be built from a workbook.
    switch (m_doc.Open(path, m_crCurrentText)) {
    case CTableDocument::Opened::Table:
        SetCaption(path);
        UpdatePageCount();
        return true;
    // Counts as success, but the caption stays: the workbook's path is not shown as the table's
    // file.
    case CTableDocument::Opened::Workbook: return true;
    case CTableDocument::Opened::None: break;
    }
    return false;
}

bool CLedScreenGridEditDlg::ImportWorkbook(const QString& path)
{
    return m_doc.ImportWorkbook(path, m_crCurrentText);
}

bool CLedScreenGridEditDlg::Save()
{
    // Puts the text still being typed into the grid before the grid is written.
    m_pView->EndEditing();
    // This save takes over from the automatic one.
    m_doc.StopAutoSave();
    // With no file name, a protected file or one that cannot be written, the user is asked for
    // another name, and the result is that of SaveAs.
    if (m_doc.FilePath().isEmpty() || m_doc.IsProtected() || !m_doc.CanWriteFile())
        return SaveAs();
    return m_doc.SaveTo(m_doc.FilePath(), false);
}

bool CLedScreenGridEditDlg::SaveAs(const QString& path)
{
    m_pView->EndEditing();
    QString target = path;
    // A path given by the caller is used as it stands, with no question and no added suffix.
    if (target.isEmpty()) {
        target =
            Messages::ChooseToSave(this, LoadStr(TextId::kFileSaveAsTitle), QStringLiteral("*.grid (*.grid)"),
                                   m_doc.SaveAsProposal(), QStringLiteral("grid"));
        // A cancelled choice counts as not saved, so CanClose keeps the dialog open.
        if (target.isEmpty())
            return false;
        // A name typed as "list" becomes "list.grid", while "list.v2" already has a suffix and is
        // kept.
        if (QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".grid");
    }
    return m_doc.SaveAs(target);
}

bool CLedScreenGridEditDlg::SaveModified()
{
    // True means there was nothing to save or the save worked; false means the changes are still
    // unsaved.
    if (!m_doc.IsModified())
        return true;
    return Save();
}

bool CLedScreenGridEditDlg::CanClose()
{
    m_pView->EndEditing();
    // The document tries to settle its changes by itself first, and the user is asked only if that
    // fails.
    if (m_doc.SaveBeforeClosing())
        return true;
    const QString path = m_doc.FilePath();
    const QString name = path.isEmpty() ? m_doc.DefaultName() : path;
    const int choice = AskOnClose(this, FormatText(LoadStr(TextId::kTableCloseUnsaved), {name}));
    if (choice == kCloseDiscard)
        return true;
    // The dialog closes only if this save succeeds; cancelling the file choice leads back to the
    // table.
    if (choice == kCloseSaveAs)
        return SaveAs();
    return false;
}

// ---- the play list

void CLedScreenGridEditDlg::UpdatePageCount()
{
    const int pages = PageCount();
    // A negative count means there is no number to show, and the label keeps the last one, at
    // first "1".
    if (pages >= 0)
        m_pPageCount->setText(QString::number(pages));
}

// ---- toolbars

LOGFONTW CLedScreenGridEditDlg::FocusFont() const
{
    // Gives a copy of the focus cell's font. With no cell in focus, or a cell without a font of
    // its own, the document's default font stands in, so callers need no null test.
    const CGridCtrl& grid = m_doc.Grid();
    const CCellID focus = grid.GetFocusCell();
    const CGridCellBase* cell = grid.GetCell(focus.row, focus.col);
    const LOGFONTW* lf = cell ? cell->GetFont() : nullptr;
    return lf ? *lf : m_doc.DefaultFont();
}

void CLedScreenGridEditDlg::UpdateToolbars()
{
    // Shows the state of the focus cell in the controls without applying anything. The flag stops
    // the font and size handlers from taking these updates for the user's choice.
    m_bUpdatingBoxes = true;
    const CGridCtrl& grid = m_doc.Grid();
    const CCellID focus = grid.GetFocusCell();
    const CGridCellBase* cell = grid.GetCell(focus.row, focus.col);
    const LOGFONTW lf = FocusFont();
    {
        const QSignalBlocker quiet(m_pFontBox);
        m_pFontBox->setCurrentFont(QFont(lf.FaceName()));
    }
    // A box with the focus is left alone, or a number being typed would be overwritten; the width
    // and height boxes below follow the same rule.
    if (!m_pSizeBox->hasFocus()) {
        const QSignalBlocker quiet(m_pSizeBox);
        // Shows 12 when there is no cell or the height gives no positive size.
        const int points = cell ? CGridEditing::PointsForHeight(lf.lfHeight) : 12;
        m_pSizeBox->setEditText(QString::number(points > 0 ? points : 12));
    }
    CommandAction(CMD_BOLD)->setChecked(cell && CGridEditing::IsBold(lf));
    CommandAction(CMD_ITALIC)->setChecked(cell && lf.lfItalic);
    CommandAction(CMD_UNDERLINE)->setChecked(cell && lf.lfUnderline);
    const uint32_t format = cell ? cell->GetFormat() : 0;
    CommandAction(CMD_CENTER)->setChecked(cell && (format & DT_CENTER));
    CommandAction(CMD_RIGHT)->setChecked(cell && (format & DT_RIGHT));
    // DT_LEFT is 0 and cannot be tested as a bit, so left means that neither of the other two is
    // set.
    CommandAction(CMD_LEFT)->setChecked(cell && !(format & (DT_CENTER | DT_RIGHT)));
    if (cell && !m_pWidthBox->hasFocus()) {
        const QSignalBlocker quiet(m_pWidthBox);
        m_pWidthBox->setValue(grid.GetColumnWidth(focus.col));
    }
    if (cell && !m_pHeightBox->hasFocus()) {
        const QSignalBlocker quiet(m_pHeightBox);
        m_pHeightBox->setValue(grid.GetRowHeight(focus.row));
    }
    // The view decides what can be cut, copied or pasted at the moment.
    CommandAction(CMD_CUT)->setEnabled(m_pView->CanCut());
    CommandAction(CMD_COPY)->setEnabled(m_pView->CanCopy());
    CommandAction(CMD_PASTE)->setEnabled(m_pView->CanPaste());
    m_bUpdatingBoxes = false;
}

// Common end of the toolbar commands. The redraw and the toolbar update also run when nothing
// changed; only the modified mark depends on the argument.
void CLedScreenGridEditDlg::AfterCommand(bool changed)
{
    if (changed)
        MarkModified();
    // Before the redraw, since rows, columns or their sizes may have changed and with them the
    // scroll range.
    m_pView->ResetScrollBars();
    m_pView->Refresh();
    // A click has already flipped a checkable button. Pressing left on a left-aligned cell would
    // leave it unchecked, and this sets it back to what the cell says.
    UpdateToolbars();
}

// ---- commands

void CLedScreenGridEditDlg::OnOpen()
{
    m_pView->EndEditing();
    // Tables and workbooks share one filter entry: the patterns are joined inside a single pair of
    // brackets.
    const QString filter = LoadStr(TextId::kTableFileFilter) + QStringLiteral(" (*.grid ") +
                           CSheetReader::Patterns() + QStringLiteral(")");
    // A cancelled choice gives an empty list, value(0) turns that into an empty path, and nothing
    // is opened.
    const QString path =
        Messages::ChooseToOpen(this, LoadStr(TextId::kFileOpenTitle), filter, DocumentDir()).value(0);
    if (!path.isEmpty())
        OpenFile(path);
}

void CLedScreenGridEditDlg::OnCut()
{
    // Cut, copy and paste go to the view instead of through AfterCommand. The toolbars are set
    // again because the clipboard may now allow a paste.
    m_pView->OnEditCut();
    UpdateToolbars();
}

void CLedScreenGridEditDlg::OnCopy()
{
    m_pView->OnEditCopy();
    UpdateToolbars();
}

void CLedScreenGridEditDlg::OnPaste()
{
    m_pView->OnEditPaste();
    UpdateToolbars();
}

void CLedScreenGridEditDlg::OnFontDialog()
{
    const LOGFONTW current = FocusFont();
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, LogFontToQFont(current), this);
    if (!ok)
        return;
    // Starts from the present font, so fields that the dialog does not offer keep their values.
    LOGFONTW lf = current;
    lf.SetFaceName(chosen.family());
    // A QFont holds its size either in pixels or in points, and the other one is -1. A pixel size
    // of 16 is stored as -16, the negative sign meaning character height; points are converted.
    // With neither, the old height stays.
    if (chosen.pixelSize() > 0)
        lf.lfHeight = -chosen.pixelSize();
    else if (chosen.pointSize() > 0)
        lf.lfHeight = CGridEditing::HeightForPoints(chosen.pointSize());
    // Only two weights are kept: a medium font is stored as 400 and a black one as 700, the same
    // as bold.
    lf.lfWeight = chosen.weight() >= QFont::DemiBold ? 700 : 400;
    lf.lfItalic = chosen.italic() ? 1 : 0;
    lf.lfUnderline = chosen.underline() ? 1 : 0;
    lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    AfterCommand(CGridEditing::SetFont(m_doc.Grid(), lf));
}

void CLedScreenGridEditDlg::OnTextColour()
{
    AfterCommand(CGridEditing::SetTextColour(m_doc.Grid(), m_crCurrentText));
}

void CLedScreenGridEditDlg::OnTableProperties()
{
    // The properties act on this same grid, so the typed text must be in its cell first.
    m_pView->EndEditing();
    CGridCtrl& grid = m_doc.Grid();
    CLedScreenGridPropertyDlg dlg(this, grid, m_pAreaObj);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The grid keeps its line colour as an index, and the colour used for drawing has to be
    // derived from it again after the dialog.
    grid.SetGridLineColor(ColorIndexToRgb(unsigned(grid.m_nGridColor)));
    // The old and new properties are not compared, so accepting the dialog marks the table as
    // modified even if nothing was altered.
    AfterCommand(true);
}
