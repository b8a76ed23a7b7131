/*
 * Edits one animated-text file and plays a preview of it. The controls are bound to the fields of
 * m_aviFile; when the binder writes a field, its callback marks the file modified and renders the
 * frames again, and a timer steps through them. Path and size have to be set before the dialog
 * runs, because OnInitDialog fills the lists, loads the controls and renders the first preview
 * from them. Return and cancel both end in TryClose, which decides about saving and can keep the
 * dialog open.
 */
#include "editors/LedAviEditDlg.h"

#include "animation/Kinora.h"
#include "forms/LedWidgetText.h"
#include "forms/MessageService.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The preview timer: every frame shows this long, whatever delay the file's speed gives.
constexpr int kFrameMs = 70;
// aviconfig.ini [Property] DefText is read up to this many characters.
constexpr int kDefTextMax = 999;

struct Colour
{
    COLORREF color;
    int textId;
};
// A COLORREF keeps red in its lowest byte, then green, then blue, so 0x0000FF is red and 0x00FFFF,
// red plus green, is yellow.
constexpr Colour kColours[] = {
    {0x0000FF, TextId::kPickerRed}, {0x00FF00, TextId::kPickerGreen}, {0x00FFFF, TextId::kPickerYellow}};

QIcon Swatch(COLORREF color)
{
    QPixmap pixmap(20, 14);
    pixmap.fill(ColorRefToQColor(color));
    return QIcon(pixmap);
}

// One runner shared by all editors, created on first use. SetRunner assigns through the returned
// reference and Run calls through it, so a replacement can drive the editor without the modal
// loop.
CLedAviEditDlg::Runner& RunnerHook()
{
    static CLedAviEditDlg::Runner runner = [](CLedAviEditDlg& editor) { editor.exec(); };
    return runner;
}

} // namespace

// The preview box: the frame on black, copied 1:1 at the top-left corner.
class CLedAviEditDlg::CPreviewBox : public QWidget
{
public:
    // The attribute tells Qt not to erase the background, so paintEvent has to cover the whole
    // widget itself. That is why it fills with black before drawing a frame that may be smaller
    // than the box.
    explicit CPreviewBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void Show(const QImage& frame)
    {
        m_frame = frame;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (!m_frame.isNull())
            p.drawImage(0, 0, m_frame);
    }

private:
    QImage m_frame;
};

CLedAviEditDlg::CLedAviEditDlg(QWidget* parent) : CLedDialog(parent), m_pBinder(new CFieldBinder(this))
{
    setObjectName(QStringLiteral("aviEditor"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    BuildControls();
    resize(640, 360);
}

CLedAviEditDlg::~CLedAviEditDlg() = default;

void CLedAviEditDlg::SetRunner(Runner runner)
{
    // An empty runner restores the modal exec(), so Run has something to call in every case.
    RunnerHook() = runner ? std::move(runner) : [](CLedAviEditDlg& editor) { editor.exec(); };
}

void CLedAviEditDlg::Run(CLedAviEditDlg& editor)
{
    RunnerHook()(editor);
}

int CLedAviEditDlg::EffectTextId(int effectId)
{
    // Effect ids start at 1. Id 0 or an id above kListedEffects gives -1, which EffectNames takes
    // as the sign to use the library's own name.
    return effectId >= 1 && effectId <= kListedEffects ? TextId::kAviEffectName0 + effectId : -1;
}

QStringList CLedAviEditDlg::EffectNames()
{
    // The library lists its effects by id with names of its own; the interface names them in its
    // language. An effect the interface has no text for keeps the library's name.
    QStringList names;
    // The list ends at the first entry with id 0 or without a name, and a null list gives no
    // names. The order must be kept, because InitControls stores each name's position as the
    // effect value.
    for (const tagKNMovInfo* m = KN_GetMovList(); m && m->m_nId != 0 && m->m_pszName; ++m) {
        const int textId = EffectTextId(m->m_nId);
        names << (textId >= 0 ? LoadStr(textId) : QString::fromUtf16(m->m_pszName));
    }
    return names;
}

void CLedAviEditDlg::BuildControls()
{
    auto* grid = new QGridLayout(this);
    auto label = [this](int textId) {
        auto* l = new QLabel(this);
        SetTextId(l, textId);
        return l;
    };

    auto* top = new QHBoxLayout;
    top->addWidget(label(TextId::kTextFont));
    m_comboFace = new QComboBox(this);
    m_comboFace->setObjectName(QStringLiteral("face"));
    m_comboFace->setMinimumContentsLength(24);
    m_comboFace->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    top->addWidget(m_comboFace, 1);
    top->addWidget(label(TextId::kAviSize));
    m_comboSize = new QComboBox(this);
    m_comboSize->setObjectName(QStringLiteral("size"));
    top->addWidget(m_comboSize);
    top->addWidget(label(TextId::kTextColor));
    m_comboColor = new QComboBox(this);
    m_comboColor->setObjectName(QStringLiteral("color"));
    top->addWidget(m_comboColor);
    grid->addLayout(top, 0, 0, 1, 4);

    auto* styles = new QHBoxLayout;
    // Turns a pointer to a member into a getter for that field's address inside m_aviFile, so one
    // helper serves fields of different types.
    auto file = [this](auto member) { return FieldMember([this, member] { return &(m_aviFile.*member); }); };
    auto check = [&](const char* name, int textId, int CLedAviFileObj::*member) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QString::fromLatin1(name));
        SetTextId(c, textId);
        styles->addWidget(c);
        m_pBinder->Check(c, file(member));
    };
    check("bold", TextId::kPageBold, &CLedAviFileObj::m_bBold);
    check("italic", TextId::kPageItalic, &CLedAviFileObj::m_bItalic);
    check("underline", TextId::kPageUnderline, &CLedAviFileObj::m_bUnderline);
    styles->addSpacing(16);
    auto* align = new QButtonGroup(this);
    const int alignTexts[] = {TextId::kTableAlignLeft, TextId::kTableAlignCenter, TextId::kTableAlignRight};
    const char* alignNames[] = {"alignLeft", "alignCenter", "alignRight"};
    // The button ids follow the order of the two arrays above: 0 left, 1 centre, 2 right. Text,
    // name and id must stay in step.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(this);
        radio->setObjectName(QString::fromLatin1(alignNames[i]));
        SetTextId(radio, alignTexts[i]);
        align->addButton(radio, i);
        styles->addWidget(radio);
    }
    m_pBinder->Radio(align, file(&CLedAviFileObj::m_nAlignment));
    styles->addStretch(1);
    grid->addLayout(styles, 1, 0, 1, 4);

    m_boxPreview = new CPreviewBox(this);
    m_boxPreview->setObjectName(QStringLiteral("previewBox"));
    m_boxPreview->setMinimumSize(128, 32);
    grid->addWidget(m_boxPreview, 2, 0, 1, 4);
    grid->setRowStretch(2, 1);

    grid->addWidget(label(TextId::kAviText), 3, 0, Qt::AlignTop);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("text"));
    text->setFixedHeight(64);
    grid->addWidget(text, 3, 1, 1, 3);
    m_pBinder->Text(text, file(&CLedAviFileObj::m_strText));

    grid->addWidget(label(TextId::kAviEffect), 4, 0);
    m_comboEffect = new QComboBox(this);
    m_comboEffect->setObjectName(QStringLiteral("effect"));
    grid->addWidget(m_comboEffect, 4, 1);
    auto* preview = new QPushButton(this);
    preview->setObjectName(QStringLiteral("previewButton"));
    preview->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    // Push buttons in a QDialog are auto-default, so Return pressed in another control could click
    // one. Turning this off here and on the save button keeps Return from rendering or saving.
    preview->setAutoDefault(false);
    SetTextId(preview, TextId::kPreview);
    grid->addWidget(preview, 4, 2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label(TextId::kAviFrameCount));
    m_labelFrameCount = new QLabel(this);
    m_labelFrameCount->setObjectName(QStringLiteral("frameCount"));
    bottom->addWidget(m_labelFrameCount);
    bottom->addStretch(1);
    auto* save = new QPushButton(this);
    save->setObjectName(QStringLiteral("save"));
    save->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    save->setAutoDefault(false);
    SetTextId(save, TextId::kAviSave);
    bottom->addWidget(save);
    grid->addLayout(bottom, 5, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    // The lists hold their values as item data; a stored value the list lacks is listed as it is:
    // a face or size by its own text, an effect by its number, a colour by its code.
    m_pBinder->Combo(m_comboFace, file(&CLedAviFileObj::m_strFaceName));
    m_pBinder->Combo(m_comboSize, file(&CLedAviFileObj::m_strFontSize));
    // Stored effects count from 0 and library ids from 1, so an unlisted value 11 shows as "12".
    // The step to 64 bits keeps the addition from overflowing at the largest int.
    m_pBinder->Combo(m_comboEffect, file(&CLedAviFileObj::m_nEffect),
                     {[](const int& effect) { return QString::number(qint64(effect) + 1); }});
    // The field is bound as int because the list items carry int data. An unlisted 0x0000FF would
    // read "#FF0000", as the text puts red first.
    m_pBinder->Combo(
        m_comboColor, FieldAs<int>(file(&CLedAviFileObj::m_crText)),
        {[](const int& c) { return ColorRefToQColor(COLORREF(c)).name(QColor::HexRgb).toUpper(); },
         [](const int& c) { return Swatch(COLORREF(c)); }});
    m_pBinder->SetWritten([this](int) { OnControlChanged(); });
    connect(preview, &QPushButton::clicked, this, [this] { OnPreview(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveFile(); });

    m_timer = new QTimer(this);
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, [this] { OnFrameTimer(); });
}

void CLedAviEditDlg::SetFile(const QString& path, bool load)
{
    m_aviFile.SetFilePath(path);
    if (load)
        m_aviFile.LoadFile();
    UpdateCaption();
}

void CLedAviEditDlg::SetSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    // Only the box's minimum size is clamped. With a width of 4000 the minimum stops at 2048,
    // while the frames are still rendered for 4000.
    if (m_boxPreview)
        m_boxPreview->setMinimumSize(std::clamp(width, 1, 2048), std::clamp(height, 1, 1024));
}

int CLedAviEditDlg::FrameInterval() const
{
    return m_timer ? m_timer->interval() : 0;
}

void CLedAviEditDlg::UpdateCaption()
{
    // Both values go in with one arg() call, which replaces in a single pass, so a "%1" or "%2"
    // inside the path is left as it is.
    setWindowTitle(
        QStringLiteral("%1  %2").arg(LoadStr(TextId::kAviEditorCaption).left(63), m_aviFile.m_strPath));
}

bool CLedAviEditDlg::OnInitDialog()
{
    // The lists must be filled before anything is read back. Store then brings the fields in line
    // with what the controls show, so the first preview is rendered from the same values.
    InitControls();
    m_pBinder->Store();
    RenderPreview();
    m_timer->start();
    UpdateCaption();
    return true;
}

void CLedAviEditDlg::InitControls()
{
    // Clearing and refilling the lists changes their current index. Unblocked, those signals could
    // reach the binder as if the user had chosen something and overwrite the fields. The blockers
    // last to the end of the function, so they cover Load as well.
    const QSignalBlocker q1(m_comboFace), q2(m_comboSize), q3(m_comboColor), q4(m_comboEffect);
    // Faces: each installed family once; the default face is preselected.
    m_comboFace->clear();
    for (const QString& family : QFontDatabase::families()) {
        bool listed = false;
        for (int i = 0; i < m_comboFace->count() && !listed; ++i)
            listed = m_comboFace->itemText(i).startsWith(family);
        if (!listed)
            m_comboFace->addItem(family, family);
    }
    const QString defaultFace = CLedAviFileObj::DefaultFaceName();
    for (int i = 0; i < m_comboFace->count(); ++i) {
        // A prefix is enough: a default of "Courier" would select "Courier New" if that is the
        // first match. Without a match the selection stays where filling the list left it.
        if (!defaultFace.isEmpty() && m_comboFace->itemText(i).startsWith(defaultFace)) {
            m_comboFace->setCurrentIndex(i);
            break;
        }
    }
    // Sizes "9" to "128": the first number plus 8 to the last.
    m_comboSize->clear();
    const int first = LoadStr(TextId::kFontSizeBelowFirst).toInt() + 8;
    const int last = LoadStr(TextId::kFontSizeLast).toInt();
    // Sizes are stored as strings because they are bound to the text field m_strFontSize. A
    // resource text that is not a number reads as 0, and a last size of 0 leaves the list empty.
    for (int size = first; size <= last; ++size)
        m_comboSize->addItem(QString::number(size), QString::number(size));
    // Red, green and yellow whatever the screen's colours.
    m_comboColor->clear();
    for (const Colour& c : kColours)
        m_comboColor->addItem(Swatch(c.color), LoadStr(c.textId), int(c.color));
    // The library's effects: index i is effect id i + 1.
    m_comboEffect->clear();
    const QStringList effects = EffectNames();
    for (int i = 0; i < effects.size(); ++i)
        m_comboEffect->addItem(effects[i], i);

    // The default text fills any empty text, also that of a loaded file. The assignment itself
    // does not touch m_bModified.
    if (m_aviFile.m_strText.isEmpty())
        m_aviFile.m_strText = GetPrivateProfileString(QStringLiteral("Property"), QStringLiteral("DefText"),
                                                      QString(), DataPath(QStringLiteral("aviconfig.ini")))
                                  .left(kDefTextMax);
    // An empty face takes the face the list preselected.
    if (m_aviFile.m_strFaceName.isEmpty() && m_comboFace->currentIndex() >= 0)
        m_aviFile.m_strFaceName = m_comboFace->currentData().toString();
    // Load comes last, since it needs the filled lists and the defaults just put into the fields.
    m_pBinder->Load();
}

void CLedAviEditDlg::OnControlChanged()
{
    m_bModified = true;
    RenderPreview();
}

void CLedAviEditDlg::OnPreview()
{
    m_pBinder->Store();
    RenderPreview();
}

int CLedAviEditDlg::RenderPreview()
{
    // Playback restarts with every render. Position -1 means nothing to play, and it stays that
    // way if the new list is empty, so OnFrameTimer does nothing until a later render yields
    // frames.
    m_posFrame = -1;
    m_frames.RemoveAll();
    const tagAnimTextSettings s = m_aviFile.GetSettings();
    tagKNAnimParam param;
    CLedBitmapList::FillAnimParam(s, m_nWidth, m_nHeight, 5, &param);
    int count = 0;
    m_nFrameResult = m_frames.AnimationToBitmapList(&param, &count);
    if (!m_frames.IsEmpty())
        m_posFrame = 0;
    // The label and the return value carry the result of AnimationToBitmapList, not the length of
    // the frame list.
    if (m_labelFrameCount)
        m_labelFrameCount->setText(QString::number(m_nFrameResult));
    return m_nFrameResult;
}

void CLedAviEditDlg::OnFrameTimer()
{
    const int n = m_frames.GetCount();
    if (m_posFrame < 0 || m_posFrame >= n)
        return;
    // Frames 1 to N-1 play in turn; the last, which repeats the first, is never shown.
    int show = m_posFrame;
    // With n = 4 the shown frames run 0, 1, 2, 0, 1, 2: at position 3 frame 0 is shown in place of
    // the last one and play goes on from 1. With n = 1 the single frame is shown once and the
    // position becomes -1, which rests the timer's work until the next render.
    if (m_posFrame == n - 1) {
        show = 0;
        m_posFrame = n > 1 ? 1 : -1;
    } else {
        ++m_posFrame;
    }
    m_nShownFrame = show;
    if (m_boxPreview)
        m_boxPreview->Show(m_frames.GetFrame(show));
}

// Writes the fields as they stand and returns 1 on success, 0 on failure. m_bModified is cleared
// only after a successful write, so closing after a failure still counts the changes as unsaved.
int CLedAviEditDlg::SaveFile()
{
    QString error;
    if (!m_aviFile.SaveFile(&error)) {
        // The text stays in the dialog and is still to be saved.
        Messages::Tell(this, QCoreApplication::applicationName(), LoadStr(TextId::kAviSaveFailed).arg(error),
                       Messages::Icon::Warning);
        return 0;
    }
    m_bModified = false;
    return 1;
}

// Returns true when the dialog may close. A failed save returns false, which keeps the dialog and
// the user's text open.
bool CLedAviEditDlg::TryClose()
{
    if (m_bSaveOnClose) {
        // A new file is written without a question once the user changed it; one the user
        // never touched is not made, so closing adds nothing.
        if (!m_bModified)
            return true;
        m_pBinder->Store();
        return SaveFile() == 1;
    }
    if (!m_bModified)
        return true;
    IMessageService::Question question;
    question.parent = this;
    question.title = QCoreApplication::applicationName();
    question.text = LoadStr(TextId::kSaveChangesTo).replace(QStringLiteral("%1"), m_aviFile.m_strPath);
    question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const int answer = Messages::Ask(question);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        m_pBinder->Store();
        return SaveFile() == 1;
    }
    // Answering No ends here: the dialog closes and the unsaved changes are dropped.
    return true;
}

void CLedAviEditDlg::OnCancel()
{
    if (!TryClose())
        return;
    m_timer->stop();
    // The result is Rejected even after a save, so callers must judge by the file, as the handler
    // in RegisterEditorDialogs does. The timer stops only once closing is certain, so the preview
    // plays on if the user cancels.
    EndDialog(QDialog::Rejected);
}

void CLedAviEditDlg::OnOK()
{
    // Return in the text edit types a line; elsewhere it closes as the close button does.
    OnCancel();
}
