#include "tableeditor/LedScreenGridEditDlg.h"

#include "carddata/LedBitmapList.h"
#include "forms/LedWidgetText.h"
#include "forms/TextFormat.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedAreaObj.h"
#include "model/LedFileItem.h"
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
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
namespace {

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

CLedScreenGridEditDlg::MessageSink& Sink()
{
    static CLedScreenGridEditDlg::MessageSink sink = [](QWidget* parent, const QString& text) {
        QMessageBox::warning(parent, LoadStr(TextId::kTableEditor), text);
    };
    return sink;
}

CLedScreenGridEditDlg::FileChooser& Chooser()
{
    static CLedScreenGridEditDlg::FileChooser chooser = [](QWidget* parent, bool save, const QString& title,
                                                           const QString& filter, const QString& start) {
        QFileDialog dlg(parent, title, start, filter);
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save) {
            dlg.setDefaultSuffix(QStringLiteral("grid"));
            dlg.selectFile(start);
        }
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    };
    return chooser;
}

CLedScreenGridEditDlg::CloseQuestion& Question()
{
    static CLedScreenGridEditDlg::CloseQuestion question = [](QWidget* parent, const QString& text) {
        QMessageBox box(QMessageBox::Warning, LoadStr(TextId::kTableEditor), text, QMessageBox::NoButton,
                        parent);
        QPushButton* saveAs = box.addButton(LoadStr(TextId::kTableSaveAsButton), QMessageBox::AcceptRole);
        QPushButton* discard =
            box.addButton(LoadStr(TextId::kTableDiscardButton), QMessageBox::DestructiveRole);
        box.addButton(QMessageBox::Cancel);
        box.exec();
        if (box.clickedButton() == saveAs)
            return int(CLedScreenGridEditDlg::kCloseSaveAs);
        if (box.clickedButton() == discard)
            return int(CLedScreenGridEditDlg::kCloseDiscard);
        return int(CLedScreenGridEditDlg::kCloseCancel);
    };
    return question;
}

bool SamePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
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
        setKeyboardTracking(false);
    }
    void stepBy(int steps) override
    {
        bool ok = false;
        const int typed = lineEdit()->text().toInt(&ok);
        const int value = std::clamp((ok ? typed : this->value()) + steps, minimum(), maximum());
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

void CLedScreenGridEditDlg::SetMessageSink(MessageSink sink)
{
    Sink() = std::move(sink);
}

void CLedScreenGridEditDlg::SetFileChooser(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

void CLedScreenGridEditDlg::SetCloseQuestion(CloseQuestion question)
{
    Question() = std::move(question);
}

CLedScreenGridEditDlg::CLedScreenGridEditDlg(QWidget* parent, CLedAreaObj* area)
    : CLedDialog(parent), m_pAreaObj(area), m_lfDefault(CGridEditing::DefaultTableFont())
{
    setObjectName(QStringLiteral("tableEditor"));
    SetCaptionId(TextId::kTableEditor);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true); // resizable; the grid follows the dialog's size

    m_pView = new CGridView(&m_grid, this);
    m_pView->setObjectName(QStringLiteral("tableGrid"));
    m_pSaveTimer = new QTimer(this);
    m_pSaveTimer->setSingleShot(true);
    connect(m_pSaveTimer, &QTimer::timeout, this, &CLedScreenGridEditDlg::AutoSave);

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
    m_pSaveTimer->stop();
    // The view goes before the grid it shows (the children would go after the members).
    delete m_pView;
    m_pView = nullptr;
}

QAction* CLedScreenGridEditDlg::AddCommand(QToolBar* bar, int id, const char* theme,
                                           void (CLedScreenGridEditDlg::*slot)())
{
    QAction* a = AddCommandAction(bar, id, theme);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    return a;
}

void CLedScreenGridEditDlg::BuildToolbars()
{
    m_pFileBar = new QToolBar(this);
    SetTextId(m_pFileBar, TextId::kTableFileBar);
    m_pFileBar->setIconSize(QSize(16, 16));
    AddCommand(m_pFileBar, CMD_NEW, "document-new", &CLedScreenGridEditDlg::OnNewTable);
    AddCommand(m_pFileBar, CMD_OPEN, "document-open", &CLedScreenGridEditDlg::OnOpen);
    AddCommand(m_pFileBar, CMD_SAVE, "document-save", &CLedScreenGridEditDlg::OnSave);
    m_pFileBar->addSeparator();
    AddCommand(m_pFileBar, CMD_CUT, "edit-cut", &CLedScreenGridEditDlg::OnCut);
    AddCommand(m_pFileBar, CMD_COPY, "edit-copy", &CLedScreenGridEditDlg::OnCopy);
    AddCommand(m_pFileBar, CMD_PASTE, "edit-paste", &CLedScreenGridEditDlg::OnPaste);

    m_pFormatBar = new QToolBar(this);
    SetTextId(m_pFormatBar, TextId::kTableFormatBar);
    m_pFormatBar->setIconSize(QSize(16, 16));
    AddCommand(m_pFormatBar, CMD_FONT, "preferences-desktop-font", &CLedScreenGridEditDlg::OnFontDialog);
    m_pFormatBar->addSeparator();
    m_pFontBox = new QFontComboBox(m_pFormatBar);
    m_pFontBox->setObjectName(QStringLiteral("fontName"));
    SetToolTipId(m_pFontBox, TextId::kTableFontName);
    m_pFontBox->setMaximumWidth(150);
    m_pFormatBar->addWidget(m_pFontBox);
    connect(m_pFontBox, &QComboBox::activated, this, [this](int) {
        if (!m_bUpdatingBoxes)
            AfterCommand(CGridEditing::SetFaceName(m_grid, m_pFontBox->currentFont().family()));
    });
    m_pSizeBox = new QComboBox(m_pFormatBar);
    m_pSizeBox->setObjectName(QStringLiteral("fontSize"));
    SetToolTipId(m_pSizeBox, TextId::kTableFontSize);
    m_pSizeBox->setEditable(true);
    for (int pt : kPointSizes)
        m_pSizeBox->addItem(QString::number(pt));
    m_pSizeBox->setMaximumWidth(60);
    m_pFormatBar->addWidget(m_pSizeBox);
    connect(m_pSizeBox, &QComboBox::activated, this, [this](int) {
        bool ok = false;
        const int points = m_pSizeBox->currentText().toInt(&ok);
        if (ok && !m_bUpdatingBoxes)
            AfterCommand(CGridEditing::SetPointSize(m_grid, std::clamp(points, 1, 1638)));
    });
    m_pFormatBar->addSeparator();
    for (QAction* a :
         {AddCommand(m_pFormatBar, CMD_BOLD, "format-text-bold", &CLedScreenGridEditDlg::OnBold),
          AddCommand(m_pFormatBar, CMD_ITALIC, "format-text-italic", &CLedScreenGridEditDlg::OnItalic),
          AddCommand(m_pFormatBar, CMD_UNDERLINE, "format-text-underline",
                     &CLedScreenGridEditDlg::OnUnderline)})
        a->setCheckable(true);
    m_pFormatBar->addSeparator();
    for (QAction* a :
         {AddCommand(m_pFormatBar, CMD_LEFT, "format-justify-left", &CLedScreenGridEditDlg::OnAlignLeft),
          AddCommand(m_pFormatBar, CMD_CENTER, "format-justify-center",
                     &CLedScreenGridEditDlg::OnAlignCenter),
          AddCommand(m_pFormatBar, CMD_RIGHT, "format-justify-right", &CLedScreenGridEditDlg::OnAlignRight)})
        a->setCheckable(true);
    m_pFormatBar->addSeparator();
    // The vertical alignments are shown but have no command here: cell text is always centred.
    for (int id : {int(CMD_TOP), int(CMD_MIDDLE), int(CMD_BOTTOM)})
        AddCommand(m_pFormatBar, id, "", nullptr)->setEnabled(false);
    m_pFormatBar->addSeparator();
    m_pColourButton = new QToolButton(m_pFormatBar);
    m_pColourButton->setObjectName(QStringLiteral("cmd%1").arg(int(CMD_COLOUR)));
    m_pColourButton->setPopupMode(QToolButton::MenuButtonPopup);
    SetToolTipId(m_pColourButton, TextId::kTableTextColour);
    m_pColourButton->setMenu(new QMenu(m_pColourButton));
    connect(m_pColourButton, &QToolButton::clicked, this, &CLedScreenGridEditDlg::OnTextColour);
    m_pFormatBar->addWidget(m_pColourButton);
    ApplyColourMenu();

    m_pCellBar = new QToolBar(this);
    SetTextId(m_pCellBar, TextId::kTableCellBar);
    m_pCellBar->setIconSize(QSize(16, 16));
    AddCommand(m_pCellBar, CMD_PROPERTIES, "document-properties", &CLedScreenGridEditDlg::OnTableProperties);
    AddCommand(m_pCellBar, CMD_ADD_ROW, "list-add", &CLedScreenGridEditDlg::OnAddRow);
    AddCommand(m_pCellBar, CMD_ADD_COL, "go-next", &CLedScreenGridEditDlg::OnAddColumn);
    AddCommand(m_pCellBar, CMD_DEL_ROW, "list-remove", &CLedScreenGridEditDlg::OnDeleteRow);
    AddCommand(m_pCellBar, CMD_DEL_COL, "go-previous", &CLedScreenGridEditDlg::OnDeleteColumn);
    AddCommand(m_pCellBar, CMD_MERGE, "format-join-node", &CLedScreenGridEditDlg::OnMerge);
    AddCommand(m_pCellBar, CMD_SPLIT, "format-break-node", &CLedScreenGridEditDlg::OnSplit);
    m_pWidthBox = new StepSpin(m_pCellBar, [this](int width) {
        AfterCommand(CGridEditing::SetSelectionColumnWidth(m_grid, width));
    });
    m_pWidthBox->setObjectName(QStringLiteral("columnWidth"));
    SetToolTipId(m_pWidthBox, TextId::kCmdTableColumnWidth);
    m_pCellBar->addWidget(m_pWidthBox);
    m_pHeightBox = new StepSpin(m_pCellBar, [this](int height) {
        AfterCommand(CGridEditing::SetSelectionRowHeight(m_grid, height));
    });
    m_pHeightBox->setObjectName(QStringLiteral("rowHeight"));
    SetToolTipId(m_pHeightBox, TextId::kCmdTableRowHeight);
    m_pCellBar->addWidget(m_pHeightBox);
}

void CLedScreenGridEditDlg::ApplyColourMenu()
{
    // The screen's colours: red, and green and yellow on a double-colour screen.
    const CLedScreenObj* screen = m_pAreaObj ? m_pAreaObj->GetScreen() : nullptr;
    const bool doubleColour = !screen || screen->m_nColorType == 1;
    QMenu* menu = m_pColourButton->menu();
    menu->clear();
    const int ids[] = {TextId::kColorRed, TextId::kColorGreen, TextId::kColorYellow};
    for (int i = 0; i < (doubleColour ? 3 : 1); ++i) {
        const COLORREF colour = ColorIndexToRgb(unsigned(i));
        QAction* a = menu->addAction(Swatch(colour), LoadStr(ids[i]));
        a->setObjectName(QStringLiteral("colour%1").arg(i));
        connect(a, &QAction::triggered, this, [this, colour] {
            SetCurrentTextColour(colour);
            OnTextColour();
        });
    }
    m_pColourButton->setIcon(Swatch(m_crCurrentText));
}

void CLedScreenGridEditDlg::SetCurrentTextColour(COLORREF colour)
{
    m_crCurrentText = colour;
    m_pColourButton->setIcon(Swatch(colour));
}

void CLedScreenGridEditDlg::RetranslateUi()
{
    for (QToolBar* bar : {m_pFileBar, m_pFormatBar, m_pCellBar}) {
        for (QAction* a : bar->actions()) {
            const int id = a->data().toInt();
            if (id <= 0)
                continue;
            SetCommandText(a, id);
        }
    }
    ApplyColourMenu();
    setWindowTitle(LoadStr(TextId::kTableEditor) + QStringLiteral("  ") + m_strCaptionPath);
}

QAction* CLedScreenGridEditDlg::CommandAction(int id) const
{
    for (QToolBar* bar : {m_pFileBar, m_pFormatBar, m_pCellBar})
        for (QAction* a : bar->actions())
            if (a->data().toInt() == id)
                return a;
    return nullptr;
}

void CLedScreenGridEditDlg::SetFilePath(const QString& path)
{
    m_strFilePath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void CLedScreenGridEditDlg::SetPosition(int x, int y)
{
    m_nPosX = x;
    m_nPosY = y;
    m_bPositioned = true;
}

void CLedScreenGridEditDlg::SetCaption(const QString& path, bool setPath)
{
    if (setPath && !path.isEmpty())
        SetFilePath(path);
    m_strCaptionPath = path;
    setWindowTitle(LoadStr(TextId::kTableEditor) + QStringLiteral("  ") + path);
}

void CLedScreenGridEditDlg::ShowMessage(const QString& text)
{
    if (Sink())
        Sink()(this, text);
}

bool CLedScreenGridEditDlg::OnInitDialog()
{
    CLedDialog::OnInitDialog();
    m_pView->ResetSelectedRange();
    if (!m_strFilePath.isEmpty() && QFileInfo::exists(m_strFilePath)) {
        if (LoadFile(m_strFilePath)) {
            SetCaption(m_strFilePath, true);
        } else {
            // The file stays as it is: this editor never writes over it.
            m_bProtected = true;
            NewTable();
        }
    } else {
        NewTable();
    }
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

void CLedScreenGridEditDlg::OnCancel()
{
    if (TryClose())
        EndDialog(QDialog::Rejected);
}

// ---- files

void CLedScreenGridEditDlg::NewTable()
{
    m_pView->EndEditing();
    SetCaption(QString(), false);
    const int width = m_pAreaObj ? m_pAreaObj->m_nWidth : 0;
    const int height = m_pAreaObj ? m_pAreaObj->m_nHeight : 0;
    CGridEditing::NewTable(m_grid, width, height);
    m_lfDefault = CGridEditing::DefaultTableFont();
    m_strDefaultName = LoadStr(TextId::kTableDefaultName);
    SetCaption(m_strDefaultName, false);
    m_pView->ResetScrollBars();
    m_pView->Refresh();
    // A new table is written at once, as every change is.
    MarkModified();
    UpdateToolbars();
}

bool CLedScreenGridEditDlg::LoadFile(const QString& path)
{
    if (CLedBitmapList::ClassifyFile(path) != CONTENT_TABLE) {
        ShowMessage(FormatText(LoadStr(TextId::kTableFileRefused), {path}));
        return false;
    }
    m_pView->EndEditing();
    QString error, status;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = m_grid.LoadGridFile(path, &error, &status);
    QApplication::restoreOverrideCursor();
    if (!loaded) {
        if (error.isEmpty())
            error = LoadStr(TextId::kTableFileRefused).section(u':', 0, 0);
        ShowMessage(FormatText(LoadStr(TextId::kTableLoadFailed), {path, error}));
        return false;
    }
    if (!status.isEmpty())
        ShowMessage(status);
    m_grid.SetGridLineColor(ColorIndexToRgb(unsigned(m_grid.m_nGridColor)));
    m_grid.SetModified(false);
    m_pView->ResetScrollBars();
    m_pView->Refresh();
    UpdateToolbars();
    return true;
}

bool CLedScreenGridEditDlg::OpenFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (CLedBitmapList::ClassifyFile(path) == CONTENT_TABLE) {
        if (!LoadFile(path))
            return false;
        m_bProtected = false;
        m_bSaveFailed = false;
        m_pSaveTimer->stop();
        SetCaption(path, true);
        UpdatePageCount();
        return true;
    }
    if (CSheetReader::IsWorkbook(path))
        return ImportWorkbook(path);
    ShowMessage(FormatText(LoadStr(TextId::kTableFileRefused), {path}));
    return false;
}

bool CLedScreenGridEditDlg::ImportWorkbook(const QString& path)
{
    const std::unique_ptr<CSheetReader> reader = CSheetReader::ForFile(path);
    if (!reader) {
        ShowMessage(FormatText(LoadStr(TextId::kTableFileRefused), {path}));
        return false;
    }
    CSheetData sheet;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = reader->Read(path, sheet, &error);
    QApplication::restoreOverrideCursor();
    // A workbook that does not read leaves the table and its file as they were.
    if (!read) {
        ShowMessage(FormatText(LoadStr(TextId::kTableImportFailed), {path, error}));
        return false;
    }
    if (sheet.rows == 0 || sheet.cols == 0) {
        ShowMessage(FormatText(LoadStr(TextId::kTableImportEmpty), {path}));
        return false;
    }
    m_pView->EndEditing();
    CGridEditing::FillFromSheet(m_grid, sheet, m_crCurrentText);
    m_pView->ResetScrollBars();
    m_pView->Refresh();
    if (sheet.cut)
        ShowMessage(FormatText(LoadStr(TextId::kTableImportCut),
                               {path, QString::number(sheet.rows), QString::number(sheet.cols)}));
    // The imported table is saved to the edited file, not to the workbook.
    MarkModified();
    UpdateToolbars();
    return true;
}

bool CLedScreenGridEditDlg::CanWriteFile() const
{
    if (m_strFilePath.isEmpty())
        return false;
    const QFileInfo info(m_strFilePath);
    if (info.exists())
        return info.isFile() && info.isWritable();
    return QFileInfo(info.absolutePath()).isWritable();
}

bool CLedScreenGridEditDlg::Save()
{
    m_pView->EndEditing();
    m_pSaveTimer->stop();
    if (m_strFilePath.isEmpty() || m_bProtected || !CanWriteFile())
        return SaveAs();
    return SaveTo(m_strFilePath, false);
}

bool CLedScreenGridEditDlg::SaveAs(const QString& path)
{
    m_pView->EndEditing();
    QString target = path;
    if (target.isEmpty()) {
        QString proposal = m_strFilePath;
        if (proposal.isEmpty() || m_bProtected) {
            QString name = m_strDefaultName.isEmpty() ? LoadStr(TextId::kTableDefaultName) : m_strDefaultName;
            const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]")));
            if (cut >= 0)
                name.truncate(cut);
            proposal = QDir(DocumentDir()).filePath(name + QStringLiteral(".grid"));
        }
        target = Chooser() ? Chooser()(this, true, LoadStr(TextId::kFileSaveAsTitle),
                                       QStringLiteral("*.grid (*.grid)"), proposal)
                           : QString();
        if (target.isEmpty())
            return false;
        if (QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".grid");
    }
    if (!SaveTo(target, false))
        return false;
    m_bProtected = false;
    return true;
}

bool CLedScreenGridEditDlg::SaveTo(const QString& path, bool automatic)
{
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = m_grid.SaveGridFile(path, &error);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        // The atomic save left whatever was at the path as it was.
        if (!automatic || !m_bFailureReported)
            ShowMessage(FormatText(LoadStr(TextId::kTableSaveFailed), {path, error}));
        m_bFailureReported = true;
        m_bSaveFailed = true;
        return false;
    }
    m_grid.SetModified(false);
    m_bSaveFailed = false;
    m_bFailureReported = false;
    SetCaption(path, true);
    emit tableSaved(m_strFilePath);
    UpdatePageCount();
    return true;
}

bool CLedScreenGridEditDlg::SaveModified()
{
    if (!m_grid.GetModified())
        return true;
    return Save();
}

void CLedScreenGridEditDlg::MarkModified()
{
    m_grid.SetModified(true);
    m_bSaveFailed = false; // a change tries again
    m_pSaveTimer->start(kSaveDelayMs);
}

bool CLedScreenGridEditDlg::IsSavePending() const
{
    return m_pSaveTimer->isActive();
}

void CLedScreenGridEditDlg::AutoSave()
{
    if (!m_grid.GetModified() || m_bSaveFailed || m_bProtected)
        return;
    if (m_pView->GetEditWnd()) {
        m_pSaveTimer->start(kSaveDelayMs); // the cell being edited is saved when the edit ends
        return;
    }
    if (!CanWriteFile()) {
        // A read-only file: reported once, no file dialog from a timer.
        if (!m_bFailureReported)
            ShowMessage(FormatText(LoadStr(TextId::kTableSaveFailed),
                                   {m_strFilePath, LoadStr(TextId::kTableReadOnly)}));
        m_bFailureReported = true;
        m_bSaveFailed = true;
        return;
    }
    SaveTo(m_strFilePath, true);
}

bool CLedScreenGridEditDlg::TryClose()
{
    m_pView->EndEditing();
    m_pSaveTimer->stop();
    if (!m_grid.GetModified())
        return true;
    if (!m_bSaveFailed && !m_bProtected && CanWriteFile() && SaveTo(m_strFilePath, false))
        return true;
    const QString name = m_strFilePath.isEmpty() ? m_strDefaultName : m_strFilePath;
    const int choice = Question() ? Question()(this, FormatText(LoadStr(TextId::kTableCloseUnsaved), {name}))
                                  : int(kCloseCancel);
    if (choice == kCloseDiscard)
        return true;
    if (choice == kCloseSaveAs)
        return SaveAs();
    return false;
}

// ---- the play list

QString CLedScreenGridEditDlg::NewTablePath()
{
    const QDir dir(DocumentDir());
    QDir().mkpath(dir.path());
    const QString word = LoadStr(TextId::kWordTable);
    for (int n = 1; n < 100000; ++n) {
        const QString path = dir.filePath(QStringLiteral("%1%2.grid").arg(word).arg(n));
        if (!QFileInfo::exists(path))
            return path;
    }
    return dir.filePath(word + QStringLiteral(".grid"));
}

CLedFileItem* CLedScreenGridEditDlg::FindEntry(const CLedAreaObj& area, const QString& path)
{
    for (CLedFileItem* item : area.m_fileList.m_items)
        if (SamePath(item->m_strPath, path))
            return item;
    return nullptr;
}

CLedFileItem* CLedScreenGridEditDlg::UpdatePlayList(CLedAreaObj& area, const QString& previous,
                                                    const QString& saved)
{
    CLedFileItem* first = nullptr;
    for (CLedFileItem* item : area.m_fileList.m_items) {
        if (SamePath(item->m_strPath, previous) || SamePath(item->m_strPath, saved)) {
            item->SetFile(saved); // renders the pages again
            if (!first)
                first = item;
        }
    }
    if (!first && area.m_nTypeCode == AREA_PICTURE)
        first = area.AddFileItem(saved, nullptr, 0);
    if (first && area.m_pPreviewWnd)
        area.m_pPreviewWnd->SetCurrentFile(first);
    return first;
}

int CLedScreenGridEditDlg::PageCount() const
{
    const CLedFileItem* entry = m_pAreaObj ? FindEntry(*m_pAreaObj, m_strFilePath) : nullptr;
    return entry ? entry->m_previewFrames.GetCount() : -1;
}

void CLedScreenGridEditDlg::UpdatePageCount()
{
    const int pages = PageCount();
    if (pages >= 0)
        m_pPageCount->setText(QString::number(pages));
}

// ---- toolbars

LOGFONTW CLedScreenGridEditDlg::FocusFont() const
{
    const CCellID focus = m_grid.GetFocusCell();
    const CGridCellBase* cell = m_grid.GetCell(focus.row, focus.col);
    const LOGFONTW* lf = cell ? cell->GetFont() : nullptr;
    return lf ? *lf : m_lfDefault;
}

void CLedScreenGridEditDlg::UpdateToolbars()
{
    m_bUpdatingBoxes = true;
    const CCellID focus = m_grid.GetFocusCell();
    const CGridCellBase* cell = m_grid.GetCell(focus.row, focus.col);
    const LOGFONTW lf = FocusFont();
    {
        const QSignalBlocker quiet(m_pFontBox);
        m_pFontBox->setCurrentFont(QFont(lf.FaceName()));
    }
    if (!m_pSizeBox->hasFocus()) {
        const QSignalBlocker quiet(m_pSizeBox);
        const int points = cell ? CGridEditing::PointsForHeight(lf.lfHeight) : 12;
        m_pSizeBox->setEditText(QString::number(points > 0 ? points : 12));
    }
    CommandAction(CMD_BOLD)->setChecked(cell && CGridEditing::IsBold(lf));
    CommandAction(CMD_ITALIC)->setChecked(cell && lf.lfItalic);
    CommandAction(CMD_UNDERLINE)->setChecked(cell && lf.lfUnderline);
    const uint32_t format = cell ? cell->GetFormat() : 0;
    CommandAction(CMD_CENTER)->setChecked(cell && (format & DT_CENTER));
    CommandAction(CMD_RIGHT)->setChecked(cell && (format & DT_RIGHT));
    CommandAction(CMD_LEFT)->setChecked(cell && !(format & (DT_CENTER | DT_RIGHT)));
    if (cell && !m_pWidthBox->hasFocus()) {
        const QSignalBlocker quiet(m_pWidthBox);
        m_pWidthBox->setValue(m_grid.GetColumnWidth(focus.col));
    }
    if (cell && !m_pHeightBox->hasFocus()) {
        const QSignalBlocker quiet(m_pHeightBox);
        m_pHeightBox->setValue(m_grid.GetRowHeight(focus.row));
    }
    CommandAction(CMD_CUT)->setEnabled(m_pView->CanCut());
    CommandAction(CMD_COPY)->setEnabled(m_pView->CanCopy());
    CommandAction(CMD_PASTE)->setEnabled(m_pView->CanPaste());
    m_bUpdatingBoxes = false;
}

void CLedScreenGridEditDlg::AfterCommand(bool changed)
{
    if (changed)
        MarkModified();
    m_pView->ResetScrollBars();
    m_pView->Refresh();
    UpdateToolbars();
}

// ---- commands

void CLedScreenGridEditDlg::OnNewTable()
{
    NewTable();
}

void CLedScreenGridEditDlg::OnOpen()
{
    m_pView->EndEditing();
    const QString filter = LoadStr(TextId::kTableFileFilter) + QStringLiteral(" (*.grid ") +
                           CSheetReader::Patterns() + QStringLiteral(")");
    const QString path = Chooser()
                             ? Chooser()(this, false, LoadStr(TextId::kFileOpenTitle), filter, DocumentDir())
                             : QString();
    if (!path.isEmpty())
        OpenFile(path);
}

void CLedScreenGridEditDlg::OnSave()
{
    Save();
}

void CLedScreenGridEditDlg::OnCut()
{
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
    LOGFONTW lf = current;
    lf.SetFaceName(chosen.family());
    if (chosen.pixelSize() > 0)
        lf.lfHeight = -chosen.pixelSize();
    else if (chosen.pointSize() > 0)
        lf.lfHeight = CGridEditing::HeightForPoints(chosen.pointSize());
    lf.lfWeight = chosen.weight() >= QFont::DemiBold ? 700 : 400;
    lf.lfItalic = chosen.italic() ? 1 : 0;
    lf.lfUnderline = chosen.underline() ? 1 : 0;
    lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    AfterCommand(CGridEditing::SetFont(m_grid, lf));
}

void CLedScreenGridEditDlg::OnBold()
{
    AfterCommand(CGridEditing::ToggleBold(m_grid));
}

void CLedScreenGridEditDlg::OnItalic()
{
    AfterCommand(CGridEditing::ToggleItalic(m_grid));
}

void CLedScreenGridEditDlg::OnUnderline()
{
    AfterCommand(CGridEditing::ToggleUnderline(m_grid));
}

void CLedScreenGridEditDlg::OnAlignLeft()
{
    AfterCommand(CGridEditing::SetAlignment(m_grid, DT_LEFT));
}

void CLedScreenGridEditDlg::OnAlignCenter()
{
    AfterCommand(CGridEditing::SetAlignment(m_grid, DT_CENTER));
}

void CLedScreenGridEditDlg::OnAlignRight()
{
    AfterCommand(CGridEditing::SetAlignment(m_grid, DT_RIGHT));
}

void CLedScreenGridEditDlg::OnTextColour()
{
    AfterCommand(CGridEditing::SetTextColour(m_grid, m_crCurrentText));
}

void CLedScreenGridEditDlg::OnTableProperties()
{
    m_pView->EndEditing();
    CLedScreenGridPropertyDlg dlg(this, m_grid, m_pAreaObj);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_grid.SetGridLineColor(ColorIndexToRgb(unsigned(m_grid.m_nGridColor)));
    AfterCommand(true);
}

void CLedScreenGridEditDlg::OnAddRow()
{
    AfterCommand(CGridEditing::AppendRow(m_grid));
}

void CLedScreenGridEditDlg::OnAddColumn()
{
    AfterCommand(CGridEditing::AppendColumn(m_grid));
}

void CLedScreenGridEditDlg::OnDeleteRow()
{
    m_pView->EndEditing();
    AfterCommand(CGridEditing::DeleteRows(m_grid));
}

void CLedScreenGridEditDlg::OnDeleteColumn()
{
    m_pView->EndEditing();
    AfterCommand(CGridEditing::DeleteColumns(m_grid));
}

void CLedScreenGridEditDlg::OnMerge()
{
    m_pView->EndEditing();
    AfterCommand(CGridEditing::MergeSelection(m_grid));
}

void CLedScreenGridEditDlg::OnSplit()
{
    m_pView->EndEditing();
    AfterCommand(CGridEditing::SplitSelection(m_grid));
}
