#include "editors/LedAviEditDlg.h"

#include "animation/Kinora.h"
#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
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
// Items added to show a stored value that no item of a list holds.
constexpr int kStoredRole = Qt::UserRole + 1;
// aviconfig.ini [Property] DefText is read up to this many characters.
constexpr int kDefTextMax = 999;

struct Colour
{
    COLORREF color;
    int textId;
};
constexpr Colour kColours[] = {
    {0x0000FF, TextId::kPickerRed}, {0x00FF00, TextId::kPickerGreen}, {0x00FFFF, TextId::kPickerYellow}};

QIcon Swatch(COLORREF color)
{
    QPixmap pixmap(20, 14);
    pixmap.fill(ColorRefToQColor(color));
    return QIcon(pixmap);
}

// Selects the item holding `value`; a value no item holds gets an item of its own (replacing
// the one added before), so it shows and is read back as it is.
void SelectStored(QComboBox* combo, const QVariant& value, const QString& text)
{
    if (!combo)
        return;
    const QSignalBlocker quiet(combo);
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, kStoredRole).toBool())
            combo->removeItem(i);
    int index = combo->findData(value);
    if (index < 0) {
        combo->addItem(text, value);
        index = combo->count() - 1;
        combo->setItemData(index, true, kStoredRole);
    }
    combo->setCurrentIndex(index);
}

CLedAviEditDlg::Question& QuestionHook()
{
    static CLedAviEditDlg::Question question = [](QWidget* parent, const QString& text) {
        return int(QMessageBox::question(parent, QCoreApplication::applicationName(), text,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    };
    return question;
}

CLedAviEditDlg::MessageSink& SinkHook()
{
    static CLedAviEditDlg::MessageSink sink = [](QWidget* parent, const QString& text) {
        QMessageBox::warning(parent, QCoreApplication::applicationName(), text);
    };
    return sink;
}

} // namespace

// The preview box: the frame on black, copied 1:1 at the top-left corner.
class CLedAviEditDlg::CPreviewBox : public QWidget
{
public:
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

CLedAviEditDlg::CLedAviEditDlg(QWidget* parent) : CLedDialog(parent)
{
    setObjectName(QStringLiteral("aviEditor"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    BuildControls();
    resize(640, 360);
}

CLedAviEditDlg::~CLedAviEditDlg() = default;

void CLedAviEditDlg::SetQuestion(Question question)
{
    QuestionHook() = question ? std::move(question) : Question();
}

void CLedAviEditDlg::SetMessageSink(MessageSink sink)
{
    SinkHook() = std::move(sink);
}

int CLedAviEditDlg::EffectTextId(int effectId)
{
    return effectId >= 1 && effectId <= kListedEffects ? TextId::kAviEffectName0 + effectId : -1;
}

QStringList CLedAviEditDlg::EffectNames()
{
    // The library lists its effects by id with names of its own; the interface names them in its
    // language. An effect the interface has no text for keeps the library's name.
    QStringList names;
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
    auto check = [&](const char* name, int textId) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QString::fromLatin1(name));
        SetTextId(c, textId);
        styles->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { OnControlChanged(); });
        return c;
    };
    m_checkBold = check("bold", TextId::kPageBold);
    m_checkItalic = check("italic", TextId::kPageItalic);
    m_checkUnderline = check("underline", TextId::kPageUnderline);
    styles->addSpacing(16);
    m_groupAlign = new QButtonGroup(this);
    const int alignTexts[] = {TextId::kTableAlignLeft, TextId::kTableAlignCenter, TextId::kTableAlignRight};
    const char* alignNames[] = {"alignLeft", "alignCenter", "alignRight"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(this);
        radio->setObjectName(QString::fromLatin1(alignNames[i]));
        SetTextId(radio, alignTexts[i]);
        m_groupAlign->addButton(radio, i);
        styles->addWidget(radio);
    }
    connect(m_groupAlign, &QButtonGroup::idClicked, this, [this] { OnControlChanged(); });
    styles->addStretch(1);
    grid->addLayout(styles, 1, 0, 1, 4);

    m_boxPreview = new CPreviewBox(this);
    m_boxPreview->setObjectName(QStringLiteral("previewBox"));
    m_boxPreview->setMinimumSize(128, 32);
    grid->addWidget(m_boxPreview, 2, 0, 1, 4);
    grid->setRowStretch(2, 1);

    grid->addWidget(label(TextId::kAviText), 3, 0, Qt::AlignTop);
    m_editText = new QPlainTextEdit(this);
    m_editText->setObjectName(QStringLiteral("text"));
    m_editText->setFixedHeight(64);
    grid->addWidget(m_editText, 3, 1, 1, 3);

    grid->addWidget(label(TextId::kAviEffect), 4, 0);
    m_comboEffect = new QComboBox(this);
    m_comboEffect->setObjectName(QStringLiteral("effect"));
    grid->addWidget(m_comboEffect, 4, 1);
    m_btnPreview = new QPushButton(this);
    m_btnPreview->setObjectName(QStringLiteral("previewButton"));
    m_btnPreview->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    m_btnPreview->setAutoDefault(false);
    SetTextId(m_btnPreview, TextId::kPreview);
    grid->addWidget(m_btnPreview, 4, 2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label(TextId::kAviFrameCount));
    m_labelFrameCount = new QLabel(this);
    m_labelFrameCount->setObjectName(QStringLiteral("frameCount"));
    bottom->addWidget(m_labelFrameCount);
    bottom->addStretch(1);
    m_btnSave = new QPushButton(this);
    m_btnSave->setObjectName(QStringLiteral("save"));
    m_btnSave->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    m_btnSave->setAutoDefault(false);
    SetTextId(m_btnSave, TextId::kAviSave);
    bottom->addWidget(m_btnSave);
    grid->addLayout(bottom, 5, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    for (QComboBox* combo : {m_comboFace, m_comboSize, m_comboColor, m_comboEffect})
        connect(combo, &QComboBox::activated, this, [this] { OnControlChanged(); });
    connect(m_editText, &QPlainTextEdit::textChanged, this, [this] { OnControlChanged(); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this] { OnPreview(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { SaveFile(); });

    m_timer = new QTimer(this);
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, [this] { OnFrameTimer(); });
}

void CLedAviEditDlg::SetFile(const QString& path, bool load)
{
    m_strPath = path;
    m_aviFile.SetFilePath(path);
    if (load)
        m_aviFile.LoadFile();
    UpdateCaption();
}

void CLedAviEditDlg::SetSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    m_nEffect = m_aviFile.m_nEffect;
    m_strSize = m_aviFile.m_strFontSize;
    m_strFace = m_aviFile.m_strFaceName;
    m_crColor = m_aviFile.m_crText;
    m_strText = m_aviFile.m_strText;
    m_bBold = m_aviFile.m_bBold;
    m_bItalic = m_aviFile.m_bItalic;
    m_bUnderline = m_aviFile.m_bUnderline;
    m_nAlignment = m_aviFile.m_nAlignment;
    m_nSpeed = m_aviFile.m_nSpeed;
    if (m_boxPreview)
        m_boxPreview->setMinimumSize(std::clamp(width, 1, 2048), std::clamp(height, 1, 1024));
}

int CLedAviEditDlg::FrameInterval() const
{
    return m_timer ? m_timer->interval() : 0;
}

void CLedAviEditDlg::UpdateCaption()
{
    setWindowTitle(QStringLiteral("%1  %2").arg(LoadStr(TextId::kAviEditorCaption).left(63), m_strPath));
}

bool CLedAviEditDlg::OnInitDialog()
{
    InitControls();
    UpdateData(true);
    RenderPreview();
    m_timer->start();
    UpdateCaption();
    return true;
}

void CLedAviEditDlg::InitControls()
{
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
        if (!defaultFace.isEmpty() && m_comboFace->itemText(i).startsWith(defaultFace)) {
            m_comboFace->setCurrentIndex(i);
            break;
        }
    }
    // Sizes "9" to "128": the first number plus 8 to the last.
    m_comboSize->clear();
    const int first = LoadStr(TextId::kFontSizeBelowFirst).toInt() + 8;
    const int last = LoadStr(TextId::kFontSizeLast).toInt();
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

    if (m_strText.isEmpty())
        m_strText = GetPrivateProfileString(QStringLiteral("Property"), QStringLiteral("DefText"), QString(),
                                            DataPath(QStringLiteral("aviconfig.ini")))
                        .left(kDefTextMax);
    ShowStoredValues();
}

void CLedAviEditDlg::ShowStoredValues()
{
    m_bLoading = true;
    // A face or size the list lacks and an effect index beyond the library's list are shown
    // and kept as they are; an empty face keeps the default face selected.
    if (!m_strFace.isEmpty())
        SelectStored(m_comboFace, m_strFace, m_strFace);
    SelectStored(m_comboSize, m_strSize, m_strSize);
    SelectStored(m_comboEffect, m_nEffect, QString::number(qint64(m_nEffect) + 1));
    SelectStored(m_comboColor, int(m_crColor), ColorRefToQColor(m_crColor).name(QColor::HexRgb).toUpper());
    const int colour = m_comboColor->currentIndex();
    if (colour >= 0 && m_comboColor->itemIcon(colour).isNull())
        m_comboColor->setItemIcon(colour, Swatch(m_crColor));
    UpdateData(false);
    m_bLoading = false;
}

void CLedAviEditDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(m_editText, m_strText);
    dx.Check(m_checkBold, m_bBold);
    dx.Check(m_checkItalic, m_bItalic);
    dx.Check(m_checkUnderline, m_bUnderline);
    dx.Radio(m_groupAlign, m_nAlignment);
    dx.ComboData(m_comboEffect, m_nEffect);
    int color = int(m_crColor);
    dx.ComboData(m_comboColor, color);
    m_crColor = COLORREF(color);
    if (dx.IsSaving()) {
        // The lists hold their values as item data; the text of a stored value is its own.
        if (m_comboFace && m_comboFace->currentIndex() >= 0)
            m_strFace = m_comboFace->currentData().toString();
        if (m_comboSize && m_comboSize->currentIndex() >= 0)
            m_strSize = m_comboSize->currentData().toString();
    }
}

void CLedAviEditDlg::OnControlChanged()
{
    if (m_bLoading)
        return;
    m_bModified = true;
    UpdateData(true);
    RenderPreview();
}

void CLedAviEditDlg::OnPreview()
{
    UpdateData(true);
    RenderPreview();
}

int CLedAviEditDlg::RenderPreview()
{
    m_posFrame = -1;
    m_frames.RemoveAll();
    tagAnimTextSettings s;
    s.text = m_strText;
    s.crText = m_crColor;
    s.effect = m_nEffect;
    s.speed = m_nSpeed;
    s.faceName = m_strFace;
    s.fontSize = m_strSize;
    s.bold = m_bBold;
    s.italic = m_bItalic;
    s.underline = m_bUnderline;
    s.alignment = m_nAlignment;
    tagKNAnimParam param;
    CLedBitmapList::FillAnimParam(s, m_nWidth, m_nHeight, 5, &param);
    int count = 0;
    m_nFrameResult = m_frames.AnimationToBitmapList(&param, &count);
    if (!m_frames.IsEmpty())
        m_posFrame = 0;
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

int CLedAviEditDlg::SaveFile()
{
    m_aviFile.SetFilePath(m_strPath);
    m_aviFile.m_nEffect = m_nEffect;
    m_aviFile.m_strFontSize = m_strSize;
    m_aviFile.m_strFaceName = m_strFace;
    m_aviFile.m_crText = m_crColor;
    m_aviFile.m_strText = m_strText;
    m_aviFile.m_bBold = m_bBold;
    m_aviFile.m_bItalic = m_bItalic;
    m_aviFile.m_bUnderline = m_bUnderline;
    m_aviFile.m_nAlignment = m_nAlignment;
    QString error;
    if (!m_aviFile.SaveFile(&error)) {
        // The text stays in the dialog and is still to be saved.
        if (SinkHook())
            SinkHook()(this, LoadStr(TextId::kAviSaveFailed).arg(error));
        return 0;
    }
    m_bModified = false;
    return 1;
}

bool CLedAviEditDlg::TryClose()
{
    if (m_bSaveOnClose) {
        // A new file is written without a question once the user changed it; one the user
        // never touched is not made, so closing adds nothing.
        if (!m_bModified)
            return true;
        UpdateData(true);
        return SaveFile() == 1;
    }
    if (!m_bModified)
        return true;
    const int answer =
        QuestionHook()
            ? QuestionHook()(this, LoadStr(TextId::kSaveChangesTo).replace(QStringLiteral("%1"), m_strPath))
            : int(QMessageBox::No);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        UpdateData(true);
        return SaveFile() == 1;
    }
    return true;
}

void CLedAviEditDlg::OnCancel()
{
    if (!TryClose())
        return;
    m_timer->stop();
    EndDialog(QDialog::Rejected);
}

void CLedAviEditDlg::OnOK()
{
    // Return in the text edit types a line; elsewhere it closes as the close button does.
    OnCancel();
}
