#include "pages/LedObjPropertyText.h"

#include "designer/LedTextScreen.h"
#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "model/AreaChoices.h"
#include "model/DocumentModified.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "platform/ColorIndex.h"
#include "platform/LogFont.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

namespace {

// The line spacing runs from -1 up to the area's height less one; one step past either end
// gives -1. Typing is not offered: the arrows step it.
class CLineSpacingSpin : public QSpinBox
{
public:
    CLineSpacingSpin(QWidget* parent, std::function<int()> areaHeight)
        : QSpinBox(parent), m_height(std::move(areaHeight))
    {
        setRange(-1, INT_MAX);
        lineEdit()->setReadOnly(true);
    }
    void stepBy(int steps) override
    {
        int v = value() + (steps > 0 ? 1 : -1);
        if (v >= m_height() || v < -1)
            v = -1;
        setValue(v);
    }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<int()> m_height;
};

// The effects after which the text stays: "静止显示" and "快速显示" on series 0 cards, "静止显示"
// and the four moves on series 1 and 2.
bool EffectStays(int effectTextId, int series)
{
    if (effectTextId == TextId::kEffectStatic)
        return true;
    if (series == 0)
        return effectTextId == TextId::kEffectInstant;
    return effectTextId == TextId::kEffectMoveLeft || effectTextId == TextId::kEffectMoveRight ||
           effectTextId == TextId::kEffectMoveUp || effectTextId == TextId::kEffectMoveDown;
}

QIcon ColorSwatch(int index)
{
    QPixmap pixmap(20, 14);
    pixmap.fill(ColorRefToQColor(ColorIndexToRgb(unsigned(index))));
    return QIcon(pixmap);
}

} // namespace

CLedObjPropertyText::CLedObjPropertyText(QWidget* parent) : CLedObjPropertyBaseDlg(parent)
{}

const QStringList& CLedObjPropertyText::InstalledFaces()
{
    static const QStringList faces = QFontDatabase::families();
    return faces;
}

void CLedObjPropertyText::SetObject(CObjHolder* object)
{
    m_pText = dynamic_cast<CLedTextObj*>(object);
    CLedObjPropertyBaseDlg::SetObject(object);
    FillColorList();
}

void CLedObjPropertyText::ObjectDestroyed(CObjHolder* object)
{
    if (object == m_pObject)
        m_pText = nullptr;
    CLedObjPropertyBaseDlg::ObjectDestroyed(object);
}

CLedObjPropertyBaseDlg::EffectMembers CLedObjPropertyText::AreaEffects() const
{
    if (!m_pText)
        return {};
    return {&m_pText->m_nEffect, &m_pText->m_nSpeed, &m_pText->m_nStayTime};
}

void CLedObjPropertyText::BuildControls(QWidget* body)
{
    BeginControls();
    auto* outer = new QVBoxLayout(body);
    outer->addWidget(BuildAreaGroup(body));

    auto* group = new QGroupBox(body);
    SetTextId(group, TextId::kPageTextGroup);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    label(TextId::kTextFont, 0, 0);
    m_comboFace = new QComboBox(group);
    m_comboFace->setObjectName(QStringLiteral("face"));
    m_comboFace->setMinimumContentsLength(12);
    m_comboFace->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const QString& face : InstalledFaces())
        m_comboFace->addItem(face, face);
    grid->addWidget(m_comboFace, 0, 1, 1, 3);

    label(TextId::kPageFontSize, 1, 0);
    m_comboSize = new QComboBox(group);
    m_comboSize->setObjectName(QStringLiteral("size"));
    // One above the first number to the last: "2" to "128".
    const int first = LoadStr(TextId::kFontSizeBelowFirst).toInt() + 1;
    const int last = LoadStr(TextId::kFontSizeLast).toInt();
    for (int size = first; size <= last; ++size)
        m_comboSize->addItem(QString::number(size), size);
    grid->addWidget(m_comboSize, 1, 1);
    label(TextId::kTextColor, 1, 2);
    m_comboColor = new QComboBox(group);
    m_comboColor->setObjectName(QStringLiteral("color"));
    grid->addWidget(m_comboColor, 1, 3);

    auto* styles = new QHBoxLayout;
    auto check = [&](const char* name, int textId) {
        auto* c = new QCheckBox(group);
        c->setObjectName(QString::fromLatin1(name));
        SetTextId(c, textId);
        styles->addWidget(c);
        return c;
    };
    m_checkBold = check("bold", TextId::kPageBold);
    m_checkItalic = check("italic", TextId::kPageItalic);
    m_checkUnderline = check("underline", TextId::kPageUnderline);
    styles->addStretch(1);
    grid->addLayout(styles, 2, 0, 1, 4);

    auto* lines = new QHBoxLayout;
    m_groupLines = new QButtonGroup(group);
    for (int multi = 0; multi < 2; ++multi) {
        auto* radio = new QRadioButton(group);
        radio->setObjectName(multi ? QStringLiteral("multiLine") : QStringLiteral("singleLine"));
        SetTextId(radio, multi ? TextId::kTextMultiLine : TextId::kTextSingleLine);
        m_groupLines->addButton(radio, multi);
        lines->addWidget(radio);
    }
    auto* spacing = new QLabel(group);
    SetTextId(spacing, TextId::kPageLineSpacing);
    lines->addWidget(spacing);
    m_spinLineSpacing = new CLineSpacingSpin(group, [this] { return m_pText ? m_pText->m_nHeight : 0; });
    m_spinLineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    lines->addWidget(m_spinLineSpacing);
    lines->addStretch(1);
    grid->addLayout(lines, 3, 0, 1, 4);

    m_editText = new QPlainTextEdit(group);
    m_editText->setObjectName(QStringLiteral("text"));
    m_editText->setMinimumHeight(60);
    grid->addWidget(m_editText, 4, 0, 1, 4);

    auto* bottom = new QHBoxLayout;
    m_btnImport = new QPushButton(group);
    m_btnImport->setObjectName(QStringLiteral("import"));
    m_btnImport->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    SetTextId(m_btnImport, TextId::kTextOpen);
    SetToolTipId(m_btnImport, TextId::kPageImportText);
    bottom->addWidget(m_btnImport);
    bottom->addStretch(1);
    auto* pages = new QLabel(group);
    SetTextId(pages, TextId::kPagePageCount);
    bottom->addWidget(pages);
    m_labelPages = new QLabel(group);
    m_labelPages->setObjectName(QStringLiteral("pageCount"));
    bottom->addWidget(m_labelPages);
    grid->addLayout(bottom, 5, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addWidget(group);

    outer->addWidget(BuildEffectGroup(body));
    outer->addWidget(BuildBorderGroup(body));
    outer->addStretch(1);

    // Each control stores its own member of the font record or the area.
    auto font = [this]() -> LOGFONTW& { return m_pText->m_logFont.lf; };
    connect(m_comboFace, &QComboBox::currentIndexChanged, this, [this] { OnChangeFace(); });
    Bind(
        m_comboSize,
        [this, font] {
            if (m_nFontSize > 0) // the item of a stored size the list lacks stores nothing
                font().lfHeight = PointsToFontHeight(m_nFontSize);
        },
        After::Preview);
    Bind(
        m_comboColor, [this] { m_pText->m_nColorIndex = m_nColorIndex; }, After::Preview);
    Bind(
        m_checkBold, [this, font] { font().lfWeight = m_bBold ? 700 : 400; }, After::Preview);
    Bind(
        m_checkItalic, [this, font] { font().lfItalic = m_bItalic ? 1 : 0; }, After::Preview);
    Bind(
        m_checkUnderline, [this, font] { font().lfUnderline = m_bUnderline ? 1 : 0; }, After::Preview);
    Bind(
        m_groupLines, [this] { m_pText->m_bMultiLine = m_bMultiLine; }, After::Preview);
    Bind(
        m_spinLineSpacing, [this] { m_pText->m_nLineSpacing = m_nLineSpacing; }, After::Preview);
    Bind(
        m_editText, [this] { m_pText->m_strText = m_strText; }, After::Preview);
    connect(m_btnImport, &QPushButton::clicked, this, [this] { OnImportText(); });
}

void CLedObjPropertyText::DoDataExchange(CDataExchange& dx)
{
    CLedObjPropertyBaseDlg::DoDataExchange(dx);
    dx.ComboData(m_comboSize, m_nFontSize);
    dx.ComboData(m_comboColor, m_nColorIndex);
    dx.Check(m_checkBold, m_bBold);
    dx.Check(m_checkItalic, m_bItalic);
    dx.Check(m_checkUnderline, m_bUnderline);
    dx.Radio(m_groupLines, m_bMultiLine);
    dx.Int(m_spinLineSpacing, m_nLineSpacing, -1, INT_MAX);
    dx.Text(m_editText, m_strText);
}

void CLedObjPropertyText::FillColorList()
{
    if (!m_comboColor)
        return;
    const CLedScreenObj* screen = Screen();
    // Two-colour screens offer red, green and yellow; single-colour screens red alone.
    const int count = !screen || screen->m_nColorType != 0 ? 3 : 1;
    if (m_comboColor->property("korvColors").toInt() == count)
        return;
    const QSignalBlocker quiet(m_comboColor);
    m_comboColor->clear();
    const std::span<const int> names = CAreaChoices::ColorTextIds();
    for (int i = 0; i < count; ++i)
        m_comboColor->addItem(ColorSwatch(i), LoadStr(names[size_t(i)]), i);
    m_comboColor->setProperty("korvColors", count);
}

void CLedObjPropertyText::ExchangeObject(bool save)
{
    if (!m_pText)
        return;
    if (save) {
        CLedObjPropertyBaseDlg::ExchangeObject(true);
        if (m_comboFace && m_comboFace->currentIndex() >= 0)
            m_pText->m_logFont.lf.SetFaceName(m_comboFace->currentData().toString());
        return;
    }
    const LOGFONTW& lf = m_pText->m_logFont.lf;
    m_strFaceName = lf.FaceName();
    if (m_comboFace) {
        // A face that is not installed is listed as it is and stays stored.
        ShowStored(m_comboFace, m_strFaceName, m_strFaceName);
        const QSignalBlocker quiet(m_comboFace);
        m_comboFace->setCurrentIndex(m_comboFace->findData(m_strFaceName));
    }
    const int points = FontHeightToPoints(lf.lfHeight);
    const bool listed = lf.lfHeight < 0 && PointsToFontHeight(points) == lf.lfHeight && m_comboSize &&
                        m_comboSize->findData(points) >= 0;
    m_nFontSize = listed ? points : -1;
    ShowStored(m_comboSize, m_nFontSize, QString::number(points));
    FillColorList();
    m_nColorIndex = m_pText->m_nColorIndex;
    const std::span<const int> names = CAreaChoices::ColorTextIds();
    ShowStored(m_comboColor, m_nColorIndex,
               m_nColorIndex >= 0 && m_nColorIndex < int(names.size()) ? LoadStr(names[size_t(m_nColorIndex)])
                                                                       : QString::number(m_nColorIndex));
    m_bBold = lf.lfWeight == 700 ? 1 : 0;
    m_bItalic = lf.lfItalic;
    m_bUnderline = lf.lfUnderline;
    m_bMultiLine = m_pText->m_bMultiLine;
    m_strText = m_pText->m_strText;
    m_nLineSpacing = m_pText->m_nLineSpacing;
    CLedObjPropertyBaseDlg::ExchangeObject(false);
    UpdatePageCount();
}

void CLedObjPropertyText::ExchangeRect(bool fromObject)
{
    CLedObjPropertyBaseDlg::ExchangeRect(fromObject);
    UpdatePageCount(); // a moved or resized area was rendered again by its window
}

void CLedObjPropertyText::RepaintPreview()
{
    CLedObjPropertyBaseDlg::RepaintPreview();
    UpdatePageCount();
}

void CLedObjPropertyText::UpdatePageCount()
{
    // The pages the area's window rendered: the text is rendered once per change.
    const auto* window = m_pText ? dynamic_cast<const CLedTextScreen*>(m_pText->m_pPreviewWnd) : nullptr;
    m_nPageCount = window ? int(window->Pages().size()) : -1;
    if (m_labelPages)
        m_labelPages->setText(m_nPageCount >= 0 ? QString::number(m_nPageCount) : QString());
}

void CLedObjPropertyText::OnEffectChosen()
{
    // The chosen effect sets the stay time: 1 after the effects that stay, else 0.
    const CLedScreenObj* screen = Screen();
    const int series = m_pText->GetCardSeries();
    const std::vector<int> ids = CAreaChoices::EffectTextIds(series, screen ? screen->m_nCardModel : 16);
    const bool stays =
        m_nEffect >= 0 && m_nEffect < int(ids.size()) && EffectStays(ids[size_t(m_nEffect)], series);
    m_nStayTime = stays ? 1 : 0;
    m_pText->m_nStayTime = m_nStayTime;
    UpdateData(false, m_editStay);
}

void CLedObjPropertyText::OnChangeFace()
{
    if (!m_pText || !m_comboFace || m_comboFace->currentIndex() < 0)
        return;
    m_strFaceName = m_comboFace->currentData().toString();
    m_pText->m_logFont.lf.SetFaceName(m_strFaceName);
    Stored(After::Preview);
}

void CLedObjPropertyText::OnImportText()
{
    if (!m_pText || !m_pText->ImportTextFile())
        return;
    MarkDocumentModified();
    ExchangeObject(false);
    RepaintPreview();
    Notify(ObjectChange::Values);
}
