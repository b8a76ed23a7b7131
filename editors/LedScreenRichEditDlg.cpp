#include "editors/LedScreenRichEditDlg.h"

#include "designer/LedPicScreen.h"
#include "forms/LedWidgetText.h"
#include "forms/TextFormat.h"
#include "model/LedAreaObj.h"
#include "model/ModelGlobals.h"
#include "platform/ColorIndex.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/Scrivane.h"
#include "richtext/WordDocConverter.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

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

constexpr int kDefaultPixelSize = 16;   // 12 points, 240 twips
constexpr int kDefaultLineSpacing = 12; // 180 twips
constexpr COLORREF kRed = 0x0000FF;

CLedScreenRichEditDlg::MessageSink& Sink()
{
    static CLedScreenRichEditDlg::MessageSink sink = [](QWidget* parent, const QString& text) {
        QMessageBox::warning(parent, LoadStr(TextId::kRichEditor), text);
    };
    return sink;
}

CLedScreenRichEditDlg::FileChooser& Chooser()
{
    static CLedScreenRichEditDlg::FileChooser chooser = [](QWidget* parent, bool save, const QString& title,
                                                           const QString& filter, const QString& start) {
        QFileDialog dlg(parent, title, save ? QFileInfo(start).absolutePath() : start, filter);
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save) {
            dlg.setDefaultSuffix(QStringLiteral("rtf"));
            dlg.selectFile(start);
        }
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    };
    return chooser;
}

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
    SpacingSpin(QWidget* parent, std::function<void(int)> onStep)
        : QSpinBox(parent), m_onStep(std::move(onStep))
    {
        setRange(-999, 9999);
        setFixedWidth(100);
        setKeyboardTracking(false);
    }
    void stepBy(int steps) override
    {
        if (m_onStep)
            m_onStep(steps);
    }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void(int)> m_onStep;
};

const int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

void SetPixelSize(QTextCharFormat& f, int pixels)
{
    f.setProperty(QTextFormat::FontPixelSize, pixels);
}

int PixelSizeOf(const QTextCharFormat& f, const QFont& fallback)
{
    if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        return f.intProperty(QTextFormat::FontPixelSize);
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return qRound(f.fontPointSize() * 4 / 3);
    return fallback.pixelSize() > 0 ? fallback.pixelSize() : qRound(fallback.pointSizeF() * 4 / 3);
}

} // namespace

void CLedScreenRichEditDlg::SetMessageSink(MessageSink sink)
{
    Sink() = std::move(sink);
}

void CLedScreenRichEditDlg::SetFileChooser(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

CLedScreenRichEditDlg::CLedScreenRichEditDlg(CLedAreaObj* area, QWidget* parent)
    : CLedDialog(parent), m_pArea(area)
{
    setObjectName(QStringLiteral("richTextEditor"));
    SetCaptionId(TextId::kRichEditor);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    m_strDefaultName = LoadStr(TextId::kRichDefaultName);
    if (area)
        m_formatSize = QSize(area->m_nWidth, area->m_nHeight);

    m_pEdit = new QTextEdit(this);
    m_pEdit->setObjectName(QStringLiteral("richEdit"));
    m_pEdit->setAcceptRichText(true);
    m_pEdit->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_pEdit->document()->setDocumentMargin(0);
    // A black page as on the sign; the caret and text without a colour of their own are red.
    QPalette pal = m_pEdit->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, ColorRefToQColor(RTF_AUTOMATIC_TEXT_COLOUR));
    m_pEdit->setPalette(pal);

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
    // before that. A change the editor makes itself (loading, default formats) is followed by
    // a whole rendering.
    connect(m_pEdit->document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        m_nChangedFrom =
            m_bUpdating ? 0 : (m_nChangedFrom < 0 ? position : std::min(m_nChangedFrom, position));
    });
    connect(m_pEdit->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_bUpdating)
            RefreshPreviewFrom(m_nChangedFrom);
    });
    connect(m_pEdit, &QTextEdit::cursorPositionChanged, this, &CLedScreenRichEditDlg::UpdateToolbars);
    connect(m_pEdit, &QTextEdit::currentCharFormatChanged, this, &CLedScreenRichEditDlg::UpdateToolbars);
}

CLedScreenRichEditDlg::~CLedScreenRichEditDlg()
{
    EndRichPreview();
}

QAction* CLedScreenRichEditDlg::AddCommand(QToolBar* bar, int id, const char* theme,
                                           void (CLedScreenRichEditDlg::*slot)())
{
    QAction* a = AddCommandAction(bar, id, theme);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    return a;
}

void CLedScreenRichEditDlg::BuildToolbars()
{
    m_pFileBar = new QToolBar(this);
    SetTextId(m_pFileBar, TextId::kRichFileBar);
    m_pFileBar->setIconSize(QSize(16, 16));
    AddCommand(m_pFileBar, CMD_NEW, "document-new", &CLedScreenRichEditDlg::OnNew);
    AddCommand(m_pFileBar, CMD_OPEN, "document-open", &CLedScreenRichEditDlg::OnOpen);
    AddCommand(m_pFileBar, CMD_SAVE, "document-save", &CLedScreenRichEditDlg::OnSave);
    m_pFileBar->addSeparator();
    connect(AddCommand(m_pFileBar, CMD_CUT, "edit-cut", nullptr), &QAction::triggered, m_pEdit,
            &QTextEdit::cut);
    connect(AddCommand(m_pFileBar, CMD_COPY, "edit-copy", nullptr), &QAction::triggered, m_pEdit,
            &QTextEdit::copy);
    connect(AddCommand(m_pFileBar, CMD_PASTE, "edit-paste", nullptr), &QAction::triggered, m_pEdit,
            &QTextEdit::paste);
    m_pFileBar->addSeparator();
    connect(AddCommand(m_pFileBar, CMD_UNDO, "edit-undo", nullptr), &QAction::triggered, m_pEdit,
            &QTextEdit::undo);
    connect(AddCommand(m_pFileBar, CMD_REDO, "edit-redo", nullptr), &QAction::triggered, m_pEdit,
            &QTextEdit::redo);
    m_pFileBar->addSeparator();
    m_pLineSpacing = new SpacingSpin(m_pFileBar, [this](int steps) { StepLineSpacing(steps); });
    m_pLineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    m_pFileBar->addWidget(m_pLineSpacing);
    m_pCharSpacing = new SpacingSpin(m_pFileBar, [this](int steps) { StepCharSpacing(steps); });
    m_pCharSpacing->setObjectName(QStringLiteral("charSpacing"));
    m_pFileBar->addWidget(m_pCharSpacing);

    m_pFormatBar = new QToolBar(this);
    SetTextId(m_pFormatBar, TextId::kTableTextFormat);
    m_pFormatBar->setIconSize(QSize(16, 16));
    AddCommand(m_pFormatBar, CMD_FONT, "preferences-desktop-font", &CLedScreenRichEditDlg::OnFontDialog);
    m_pFontBox = new QFontComboBox(m_pFormatBar);
    m_pFontBox->setObjectName(QStringLiteral("fontName"));
    m_pFontBox->setMaximumWidth(150);
    m_pFormatBar->addWidget(m_pFontBox);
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
    m_pFormatBar->addWidget(m_pSizeBox);
    connect(m_pSizeBox, &QComboBox::activated, this, [this](int) {
        bool ok = false;
        const int points = m_pSizeBox->currentText().toInt(&ok);
        if (ok && !m_bUpdating)
            ApplyPointSize(points);
    });
    m_pFormatBar->addSeparator();
    for (QAction* a :
         {AddCommand(m_pFormatBar, CMD_BOLD, "format-text-bold", &CLedScreenRichEditDlg::OnBold),
          AddCommand(m_pFormatBar, CMD_ITALIC, "format-text-italic", &CLedScreenRichEditDlg::OnItalic),
          AddCommand(m_pFormatBar, CMD_UNDERLINE, "format-text-underline",
                     &CLedScreenRichEditDlg::OnUnderline)})
        a->setCheckable(true);
    m_pFormatBar->addSeparator();
    const std::pair<int, Qt::Alignment> aligns[] = {
        {CMD_LEFT, Qt::AlignLeft}, {CMD_CENTER, Qt::AlignHCenter}, {CMD_RIGHT, Qt::AlignRight}};
    const char* alignIcons[] = {"format-justify-left", "format-justify-center", "format-justify-right"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = AddCommand(m_pFormatBar, aligns[i].first, alignIcons[i], nullptr);
        a->setCheckable(true);
        const Qt::Alignment alignment = aligns[i].second;
        connect(a, &QAction::triggered, this, [this, alignment] { ApplyAlignment(alignment); });
    }
    m_pFormatBar->addSeparator();
    const int vIds[] = {CMD_TOP, CMD_MIDDLE, CMD_BOTTOM};
    for (int i = 0; i < 3; ++i) {
        QAction* a = AddCommand(m_pFormatBar, vIds[i], "", nullptr);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { ApplyVAlign(i); });
    }
    m_pFormatBar->addSeparator();
    m_pColourButton = new QToolButton(m_pFormatBar);
    m_pColourButton->setObjectName(QStringLiteral("cmd%1").arg(int(CMD_COLOUR)));
    m_pColourButton->setPopupMode(QToolButton::MenuButtonPopup);
    SetToolTipId(m_pColourButton, TextId::kTableTextColour);
    auto* menu = new QMenu(m_pColourButton);
    const int colourIds[] = {TextId::kColorRed, TextId::kColorGreen, TextId::kColorYellow};
    for (int i = 0; i < 3; ++i) {
        const COLORREF colour = ColorIndexToRgb(unsigned(i));
        QAction* a = menu->addAction(Swatch(colour), LoadStr(colourIds[i]));
        a->setObjectName(QStringLiteral("colour%1").arg(i));
        a->setData(colourIds[i]);
        connect(a, &QAction::triggered, this, [this, colour] { SetTextColour(colour); });
    }
    menu->addSeparator();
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
    m_pFormatBar->addWidget(m_pColourButton);
    RetranslateUi();
}

void CLedScreenRichEditDlg::RetranslateUi()
{
    for (QToolBar* bar : {m_pFileBar, m_pFormatBar}) {
        for (QAction* a : bar->actions()) {
            const int id = a->data().toInt();
            if (id <= 0)
                continue;
            SetCommandText(a, id);
        }
    }
    for (QAction* a : m_pColourButton->menu()->actions())
        if (a->data().toInt() > 0)
            a->setText(LoadStr(a->data().toInt()).section(QLatin1Char('\n'), 0, 0));
    m_pLineSpacing->setToolTip(LoadStr(CMD_LINE_SPACING).section(QLatin1Char('\n'), 0, 0));
    m_pCharSpacing->setToolTip(LoadStr(CMD_CHAR_SPACING).section(QLatin1Char('\n'), 0, 0));
    m_pFontBox->setToolTip(LoadStr(TextId::kTableFontName));
    m_pSizeBox->setToolTip(LoadStr(TextId::kTableFontSize));
    SetCaption();
}

QAction* CLedScreenRichEditDlg::CommandAction(int id) const
{
    for (QToolBar* bar : {m_pFileBar, m_pFormatBar})
        for (QAction* a : bar->actions())
            if (a->data().toInt() == id)
                return a;
    for (QAction* a : m_pColourButton->menu()->actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

void CLedScreenRichEditDlg::SetFilePath(const QString& path)
{
    m_strFilePath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void CLedScreenRichEditDlg::SetFormatSize(QSize size)
{
    m_formatSize = size;
    m_pEdit->setLineWrapColumnOrWidth(WrapWidth());
}

void CLedScreenRichEditDlg::SetPosition(QPoint pos)
{
    m_pos = pos;
    m_bPositioned = true;
}

void CLedScreenRichEditDlg::SetVAlign(int vAlign)
{
    m_nVAlign = std::clamp(vAlign, 0, 2);
}

int CLedScreenRichEditDlg::WrapWidth() const
{
    // The pages are rendered inside the area's border.
    const int border = m_pArea ? m_pArea->ContentBorder() : 0;
    return std::max(1, m_formatSize.width() - 2 * border);
}

void CLedScreenRichEditDlg::SetCaption()
{
    const QString title = LoadStr(TextId::kRichEditor);
    setWindowTitle(m_strFilePath.isEmpty() ? title : QStringLiteral("%1  %2").arg(title, m_strFilePath));
}

void CLedScreenRichEditDlg::ShowMessage(const QString& text)
{
    if (Sink())
        Sink()(this, text);
}

CLedPicScreen* CLedScreenRichEditDlg::PreviewWindow() const
{
    return m_pArea ? dynamic_cast<CLedPicScreen*>(m_pArea->m_pPreviewWnd) : nullptr;
}

void CLedScreenRichEditDlg::EndRichPreview()
{
    if (CLedPicScreen* window = PreviewWindow())
        window->EndRichPreview();
}

bool CLedScreenRichEditDlg::OnInitDialog()
{
    CLedDialog::OnInitDialog();
    m_pEdit->setLineWrapColumnOrWidth(WrapWidth());
    ApplyDefaultFormat();
    if (!m_strFilePath.isEmpty() && QFileInfo::exists(m_strFilePath)) {
        // A file that does not load stays as it is: this editor never writes over it.
        if (!LoadDocument(m_strFilePath))
            m_bProtected = true;
    }
    SetCaption();
    const int scroll = m_pEdit->verticalScrollBar()->sizeHint().width();
    QSize size(std::max({480, sizeHint().width(), WrapWidth() + scroll + 16}),
               std::max(300, sizeHint().height()));
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    if (m_bPositioned)
        move(m_pos);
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
    if (SaveOnClose())
        EndDialog(QDialog::Rejected);
}

// ---- formats

void CLedScreenRichEditDlg::ApplyDefaultFormat()
{
    m_bUpdating = true;
    QTextDocument* doc = m_pEdit->document();
    QFont font(LoadStr(TextId::kTableFontFace));
    font.setPixelSize(kDefaultPixelSize);
    doc->setDefaultFont(font);
    QTextCharFormat cf;
    cf.setFontFamilies({font.family()});
    SetPixelSize(cf, kDefaultPixelSize);
    cf.setForeground(ColorRefToQColor(kRed));
    QTextCursor cursor(doc);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(cf);
    QTextBlockFormat bf;
    bf.setLineHeight(kDefaultLineSpacing, QTextBlockFormat::MinimumHeight);
    bf.setTabPositions({});
    cursor.mergeBlockFormat(bf);
    cursor.setBlockCharFormat(cf);
    cursor.movePosition(QTextCursor::Start);
    m_pEdit->setTextCursor(cursor);
    m_pEdit->setCurrentCharFormat(cf);
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    m_bUpdating = false;
}

void CLedScreenRichEditDlg::ClearDocument()
{
    m_bUpdating = true;
    m_pEdit->document()->clear();
    m_bUpdating = false;
    ApplyDefaultFormat();
    RefreshPreview();
}

void CLedScreenRichEditDlg::ApplyCharFormatChange(const std::function<void(QTextCharFormat&)>& change)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTextCharFormat f;
    change(f);
    m_pEdit->mergeCurrentCharFormat(f); // a changed text renders the preview again
    QApplication::restoreOverrideCursor();
    UpdateToolbars();
}

void CLedScreenRichEditDlg::ApplyPointSize(int points)
{
    const int pixels = std::clamp(qRound(points * 4.0 / 3.0), 1, 2184);
    ApplyCharFormatChange([&](QTextCharFormat& f) { SetPixelSize(f, pixels); });
}

void CLedScreenRichEditDlg::OnBold()
{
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
    start.setPointSizeF(PixelSizeOf(current, m_pEdit->document()->defaultFont()) * 0.75);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, start, this);
    if (!ok)
        return;
    ApplyCharFormatChange([&](QTextCharFormat& f) {
        f.setFontFamilies({font.family()});
        SetPixelSize(f, std::max(1, qRound(font.pointSizeF() * 4 / 3)));
        f.setFontWeight(font.weight());
        f.setFontItalic(font.italic());
        f.setFontUnderline(font.underline());
        f.setFontStrikeOut(font.strikeOut());
    });
}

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
    const QColor chosen = QColorDialog::getColor(ColorRefToQColor(m_crTextColor), this);
    if (chosen.isValid())
        SetTextColour(QColorToColorRef(chosen));
}

void CLedScreenRichEditDlg::ApplyAlignment(Qt::Alignment alignment)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pEdit->setAlignment(alignment);
    QApplication::restoreOverrideCursor();
    UpdateToolbars();
}

void CLedScreenRichEditDlg::ApplyVAlign(int vAlign)
{
    m_nVAlign = std::clamp(vAlign, 0, 2);
    RefreshPreview();
    UpdateToolbars();
}

void CLedScreenRichEditDlg::StepLineSpacing(int steps)
{
    QTextCursor cursor = m_pEdit->textCursor();
    QTextBlockFormat bf = cursor.blockFormat();
    int spacing = bf.lineHeightType() == QTextBlockFormat::SingleHeight ? 0 : qRound(bf.lineHeight());
    if (spacing <= 0)
        spacing = kDefaultLineSpacing;
    QTextBlockFormat change;
    change.setLineHeight(std::max(0, spacing + steps), QTextBlockFormat::MinimumHeight);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor.mergeBlockFormat(change);
    QApplication::restoreOverrideCursor();
    UpdateToolbars();
}

void CLedScreenRichEditDlg::StepCharSpacing(int steps)
{
    const QTextCharFormat current = m_pEdit->currentCharFormat();
    const int spacing =
        current.fontLetterSpacingType() == QFont::AbsoluteSpacing ? qRound(current.fontLetterSpacing()) : 0;
    ApplyCharFormatChange([&](QTextCharFormat& f) {
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(spacing + steps);
    });
}

void CLedScreenRichEditDlg::UpdateToolbars()
{
    if (m_bUpdating)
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
    if (QAction* a = CommandAction(CMD_CENTER))
        a->setChecked(align & Qt::AlignHCenter);
    if (QAction* a = CommandAction(CMD_RIGHT))
        a->setChecked(align & Qt::AlignRight);
    const int vIds[] = {CMD_TOP, CMD_MIDDLE, CMD_BOTTOM};
    for (int i = 0; i < 3; ++i)
        if (QAction* a = CommandAction(vIds[i]))
            a->setChecked(i == m_nVAlign);
    const QStringList families = f.fontFamilies().toStringList();
    m_pFontBox->setCurrentFont(
        QFont(families.isEmpty() ? m_pEdit->document()->defaultFont().family() : families.first()));
    const int pixels = PixelSizeOf(f, m_pEdit->document()->defaultFont());
    m_pSizeBox->setEditText(QString::number(qRound(pixels * 0.75)));
    const QTextBlockFormat bf = m_pEdit->textCursor().blockFormat();
    const int line = bf.lineHeightType() == QTextBlockFormat::SingleHeight ? 0 : qRound(bf.lineHeight());
    m_pLineSpacing->setValue(line > 0 ? line : kDefaultLineSpacing);
    m_pCharSpacing->setValue(
        f.fontLetterSpacingType() == QFont::AbsoluteSpacing ? qRound(f.fontLetterSpacing()) : 0);
    m_bUpdating = false;
}

// ---- the preview

void CLedScreenRichEditDlg::RefreshPreview()
{
    RefreshPreviewFrom(0);
}

void CLedScreenRichEditDlg::RefreshPreviewFrom(int changedFrom)
{
    m_nChangedFrom = -1;
    if (CLedPicScreen* window = PreviewWindow()) {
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
        const tagRtfSize size{WrapWidth(), std::max(1, m_formatSize.height() - 2 * border)};
        const int end = std::max(1, m_pEdit->document()->characterCount() - 1);
        RTF_HBITMAP* pages = nullptr;
        int32_t drawn = 0, first = 0;
        m_nPageCount = std::max(0, RtfToBitmapsFrom(&source, &size, nullptr, end, &pages, &drawn, &first));
        for (int32_t i = 0; i < drawn; ++i)
            RTF_FreeBitmap(pages[i]);
        RTF_FreePtr(pages);
    }
    m_pPageCount->setText(QString::number(m_nPageCount));
}

// ---- documents

int CLedScreenRichEditDlg::DetectDocType(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return kDocNone;
    QByteArray head = file.read(8);
    if (head.isEmpty()) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == u"doc" || suffix == u"docx")
            return kDocWord;
        return suffix == u"rtf" ? kDocRtf : kDocText;
    }
    head.append(QByteArray(8 - head.size(), '\0'));
    if (head.startsWith("{\\rtf"))
        return kDocRtf;
    if (head.startsWith(QByteArray("\xDB\xA5\x2D\x00", 4)))
        return kDocSignature;
    if (head.startsWith("MZ"))
        return kDocProgram;
    // Word 97 compound files and the zip container of newer documents go to the converter.
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) || head.startsWith("PK\x03\x04"))
        return kDocWord;
    return kDocText;
}

void CLedScreenRichEditDlg::PrepareForEditing(QTextDocument* doc)
{
    QFont font = doc->defaultFont();
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * 4 / 3)));
    doc->setDefaultFont(font);
    QTextCursor cursor(doc);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat f = fragment.charFormat();
            const bool automatic = !f.hasProperty(QTextFormat::ForegroundBrush);
            if (!f.hasProperty(QTextFormat::FontPointSize) && !automatic)
                continue;
            if (f.hasProperty(QTextFormat::FontPointSize)) {
                const int pixels = PixelSizeOf(f, font);
                f.clearProperty(QTextFormat::FontPointSize);
                SetPixelSize(f, pixels);
            }
            if (automatic)
                f.setForeground(ColorRefToQColor(RTF_AUTOMATIC_TEXT_COLOUR)); // as the pages draw it
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(f);
        }
        QTextCharFormat bcf = block.charFormat();
        if (bcf.hasProperty(QTextFormat::FontPointSize)) {
            const int pixels = PixelSizeOf(bcf, font);
            bcf.clearProperty(QTextFormat::FontPointSize);
            SetPixelSize(bcf, pixels);
            cursor.setPosition(block.position());
            cursor.setBlockCharFormat(bcf);
        }
    }
}

QByteArray CLedScreenRichEditDlg::DocumentToRtf(const QTextDocument* doc)
{
    RtfWriter writer;
    return writer.write(doc);
}

bool CLedScreenRichEditDlg::RtfToDocument(const QByteArray& rtf, QTextDocument* doc)
{
    RtfReader reader;
    if (!reader.read(rtf, doc))
        return false;
    PrepareForEditing(doc);
    return true;
}

bool CLedScreenRichEditDlg::WriteFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    // A new text's folder (the data folder's Document) may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool CLedScreenRichEditDlg::ReadRtfFile(const QString& path)
{
    QFile file(path);
    QByteArray rtf;
    if (!file.open(QIODevice::ReadOnly) || (rtf = file.readAll(), file.error() != QFileDevice::NoError)) {
        ShowMessage(FormatText(LoadStr(TextId::kRichLoadFailed), {path, file.errorString()}));
        return false;
    }
    if (!LoadRtf(rtf)) {
        ShowMessage(FormatText(LoadStr(TextId::kRichLoadFailed), {path, LoadStr(TextId::kRichNotRtf)}));
        return false;
    }
    m_pEdit->document()->setModified(false);
    return true;
}

bool CLedScreenRichEditDlg::LoadRtf(const QByteArray& rtf)
{
    // Checked on a document of its own first: damaged input leaves the editor's text as it was.
    if (rtf.isEmpty()) {
        ClearDocument();
        return true;
    }
    QTextDocument check;
    if (!RtfReader().read(rtf, &check))
        return false;
    m_bUpdating = true;
    QTextDocument* doc = m_pEdit->document();
    const bool read = RtfToDocument(rtf, doc);
    doc->setDocumentMargin(0);
    m_bUpdating = false;
    if (!read) {
        ClearDocument();
        return false;
    }
    m_pEdit->moveCursor(QTextCursor::Start);
    doc->clearUndoRedoStacks();
    RefreshPreview();
    UpdateToolbars();
    return true;
}

bool CLedScreenRichEditDlg::ConvertWordDocument(const QString& path)
{
    if (WordDocConverter::program().isEmpty()) {
        ShowMessage(LoadStr(TextId::kRichConverterMissing));
        return false;
    }
    // The converter writes into a private temporary folder: nothing lands beside the document.
    QByteArray rtf;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int32_t result = WordDocConverter::ConvertWordDocToRtf(path, &rtf);
    QApplication::restoreOverrideCursor();
    if (result != 0 || !LoadRtf(rtf)) {
        ShowMessage(FormatText(LoadStr(TextId::kRichConvertFailed), {path}));
        return false;
    }
    m_pEdit->document()->setModified(true); // the converted text is saved to the editor's own file
    return true;
}

bool CLedScreenRichEditDlg::LoadDocument(const QString& path)
{
    switch (DetectDocType(path)) {
    case kDocRtf: return ReadRtfFile(path);
    case kDocWord:
        if (!ConvertWordDocument(path))
            return false;
        // The editor saves the converted text to a file of its own, never over the document.
        if (QFileInfo(path).absoluteFilePath() == m_strFilePath)
            m_bProtected = true;
        return true;
    case kDocNone:
        ShowMessage(FormatText(LoadStr(TextId::kRichLoadFailed), {path, LoadStr(TextId::kRichUnreadable)}));
        return false;
    default:
        ShowMessage(FormatText(LoadStr(TextId::kRichLoadFailed), {path, LoadStr(TextId::kRichNotRtf)}));
        return false;
    }
}

bool CLedScreenRichEditDlg::OpenDocument(const QString& path)
{
    if (path.isEmpty() || !LoadDocument(path))
        return false;
    // The text came from another file: it is saved to the editor's own one.
    m_pEdit->document()->setModified(true);
    return true;
}

bool CLedScreenRichEditDlg::SaveDocument(const QString& path)
{
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray rtf = DocumentToRtf(m_pEdit->document());
    const bool saved = WriteFileAtomically(path, rtf, &error);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        // The atomic write left whatever was at the path as it was; the text stays here.
        ShowMessage(FormatText(LoadStr(TextId::kRichSaveFailed), {path, error}));
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute != m_strFilePath)
        m_bProtected = false;
    m_strFilePath = absolute;
    m_pEdit->document()->setModified(false);
    SetCaption();
    emit documentSaved(m_strFilePath);
    return true;
}

bool CLedScreenRichEditDlg::SaveDocumentAs()
{
    QString proposal = m_bProtected ? QString() : m_strFilePath;
    if (proposal.isEmpty()) {
        QString name = m_strDefaultName;
        const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]")));
        if (cut >= 0)
            name.truncate(cut);
        proposal = QDir(DocumentDir()).filePath(name + QStringLiteral(".rtf"));
    }
    QString target = Chooser() ? Chooser()(this, true, LoadStr(TextId::kFileSaveAsTitle),
                                           LoadStr(TextId::kRichFilterRtf), proposal)
                               : QString();
    if (target.isEmpty())
        return false;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".rtf");
    return SaveDocument(target);
}

bool CLedScreenRichEditDlg::SaveOnClose()
{
    const bool modified = m_pEdit->document()->isModified();
    if (m_strFilePath.isEmpty() || m_bProtected) {
        // A new text, or one that must not go over its file: saved under a name of the user's
        // when there is something to save; cancelling the name closes without adding anything.
        if (!modified)
            return true;
        if (!Chooser())
            return true;
        QString proposal = QDir(DocumentDir()).filePath(m_strDefaultName + QStringLiteral(".rtf"));
        QString target = Chooser()(this, true, LoadStr(TextId::kFileSaveAsTitle),
                                   LoadStr(TextId::kRichFilterRtf), proposal);
        if (target.isEmpty())
            return true;
        if (QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".rtf");
        return SaveDocument(target);
    }
    // The own file is written whenever it exists, changed or not, and a new one once it has text.
    if (!modified && !QFileInfo::exists(m_strFilePath))
        return true;
    return SaveDocument(m_strFilePath);
}

void CLedScreenRichEditDlg::NewDocument()
{
    if (!SaveOnClose())
        return; // the text stays when it could not be saved
    ClearDocument();
}

void CLedScreenRichEditDlg::OnNew()
{
    NewDocument();
}

void CLedScreenRichEditDlg::OnOpen()
{
    const QString filter =
        LoadStr(TextId::kRichFilterRtf) + QStringLiteral(";;") + LoadStr(TextId::kRichFilterWord);
    const QString path = Chooser()
                             ? Chooser()(this, false, LoadStr(TextId::kFileOpenTitle), filter, DocumentDir())
                             : QString();
    OpenDocument(path);
}

void CLedScreenRichEditDlg::OnSave()
{
    SaveDocumentAs();
}
