#include "pages/LedObjPropertyBaseDlg.h"

#include "carddata/BorderInfo.h"
#include "carddata/BorderPattern.h"
#include "carddata/CardModel.h"
#include "carddata/LedBorderFrame.h"
#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "forms/XTComboBoxColor.h"
#include "model/AreaChoices.h"
#include "model/AreaGeometry.h"
#include "model/AreaPreviewWindow.h"
#include "model/DocumentModified.h"
#include "model/LedAreaObj.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Items added to show a stored value that no item of the list holds.
constexpr int kStoredRole = Qt::UserRole + 1;
// The property that names what a list was filled for, so an unchanged list is not filled again.
const char* const kFilledFor = "korvFilledFor";
// The rectangle spins take any value; the clamps work on what was typed.
constexpr int kRectLimit = 1000000;

// The border motions of the area pages, in the pages' order; the stored numbers are the model's.
constexpr int kAreaModeTexts[] = {TextId::kBorderClockwise, TextId::kBorderCounterClockwise,
                                  TextId::kBorderStill, TextId::kBorderFlash};

// The three border colours of the colour list.
struct BorderColour
{
    COLORREF color;
    int textId;
};
constexpr BorderColour kBorderColours[] = {
    {0x0000FF, TextId::kPickerRed}, {0x00FF00, TextId::kPickerGreen}, {0x00FFFF, TextId::kPickerYellow}};

QIcon Swatch(COLORREF color)
{
    QPixmap pixmap(20, 14);
    pixmap.fill(ColorRefToQColor(color));
    return QIcon(pixmap);
}

// A pattern preview: the tile at twice its size on a 64 x 16 picture, left-aligned and
// vertically centred.
QPixmap PatternPreview(int bitmapId, int thickness)
{
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QImage tile = CLedBorderFrame::Tile(bitmapId);
    if (!tile.isNull()) {
        QPainter p(&image);
        const int h = 2 * thickness;
        p.drawImage(QRect(0, (16 - h) / 2, 2 * tile.width(), h), tile);
    }
    return QPixmap::fromImage(image);
}

const QList<QPixmap>& PatternImages(int kind)
{
    static QList<QPixmap> single;
    static QList<QPixmap> multi;
    QList<QPixmap>& images = kind == BORDER_SINGLE ? single : multi;
    if (images.isEmpty()) {
        const tagBorderPattern* table = kind == BORDER_SINGLE ? g_borderSingle : g_borderMulti;
        const int count = kind == BORDER_SINGLE ? kBorderSingleCount : kBorderMultiCount;
        for (int i = 0; i < count; ++i)
            images.append(PatternPreview(table[i].nBitmapId, table[i].nThickness));
    }
    return images;
}

QString ModeName(int mode)
{
    for (const CAreaChoices::Choice& c : CAreaChoices::BorderModes())
        if (c.value == mode)
            return LoadStr(c.textId);
    return QString::number(mode);
}

} // namespace

CLedObjPropertyBaseDlg::CLedObjPropertyBaseDlg(QWidget* parent) : CLedObjectPage(parent)
{}

namespace {

CLedObjPropertyBaseDlg::MessageSink& Sink()
{
    static CLedObjPropertyBaseDlg::MessageSink sink = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, QCoreApplication::applicationName(), text);
    };
    return sink;
}

} // namespace

void CLedObjPropertyBaseDlg::SetMessageSink(MessageSink sink)
{
    Sink() = std::move(sink);
}

void CLedObjPropertyBaseDlg::ShowMessage(QWidget* parent, const QString& text)
{
    if (Sink())
        Sink()(parent, text);
}

CLedObjPropertyBaseDlg::~CLedObjPropertyBaseDlg() = default;

CLedScreenObj* CLedObjPropertyBaseDlg::Screen() const
{
    if (m_pArea)
        return m_pArea->GetScreen();
    if (auto* program = dynamic_cast<CLedProgramObj*>(m_pObject))
        return program->m_pScreen;
    return dynamic_cast<CLedScreenObj*>(m_pObject);
}

void CLedObjPropertyBaseDlg::SetObject(CObjHolder* object)
{
    CLedObjectPage::SetObject(object);
    m_pArea = dynamic_cast<CLedAreaObj*>(object);
    FillObjectLists();
}

void CLedObjPropertyBaseDlg::ObjectDestroyed(CObjHolder* object)
{
    if (object == m_pObject)
        m_pArea = nullptr;
    CLedObjectPage::ObjectDestroyed(object);
}

// ---- Lists

void CLedObjPropertyBaseDlg::FillSpeedList(QComboBox* combo, int first)
{
    if (!combo || combo->property(kFilledFor).toString() == QStringLiteral("speed%1").arg(first))
        return;
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int i = 0; i < CAreaChoices::kSpeedCount; ++i) {
        QString text = QString::number(i + 1);
        if (i == 0)
            text = LoadStr(TextId::kSpeedFastest);
        else if (i == CAreaChoices::kSpeedCount - 1)
            text = LoadStr(TextId::kSpeedSlowest);
        combo->addItem(text, first + i);
    }
    combo->setProperty(kFilledFor, QStringLiteral("speed%1").arg(first));
}

void CLedObjPropertyBaseDlg::ShowStored(QComboBox* combo, const QVariant& value, const QString& text)
{
    if (!combo)
        return;
    const QSignalBlocker quiet(combo);
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, kStoredRole).toBool())
            combo->removeItem(i);
    if (combo->findData(value) >= 0)
        return;
    combo->addItem(text, value);
    combo->setItemData(combo->count() - 1, true, kStoredRole);
}

int CLedObjPropertyBaseDlg::BorderModeValue(int textId)
{
    for (const CAreaChoices::Choice& c : CAreaChoices::BorderModes())
        if (c.textId == textId)
            return c.value;
    return -1;
}

int CLedObjPropertyBaseDlg::PatternCount(int kind, int cardModel)
{
    const bool short_ = cardModel == 3 || cardModel == 4;
    if (kind == BORDER_SINGLE)
        return short_ ? 11 : kBorderSingleCount;
    return short_ ? 16 : kBorderMultiCount;
}

void CLedObjPropertyBaseDlg::FillEffectList()
{
    if (!m_comboEffect)
        return;
    const CLedScreenObj* screen = Screen();
    const int series = m_pArea ? m_pArea->GetCardSeries() : CARD_SERIES_K5;
    const int model = screen ? screen->m_nCardModel : 16;
    const QString key = QStringLiteral("effects%1/%2").arg(series).arg(model);
    if (m_comboEffect->property(kFilledFor).toString() == key)
        return;
    const QSignalBlocker quiet(m_comboEffect);
    m_comboEffect->clear();
    // The one effect table: the grid and the preview name and play the same numbers.
    const std::vector<int> ids = CAreaChoices::EffectTextIds(series, model);
    for (size_t i = 0; i < ids.size(); ++i)
        m_comboEffect->addItem(LoadStr(ids[i]), int(i));
    m_comboEffect->setProperty(kFilledFor, key);
}

void CLedObjPropertyBaseDlg::FillPatternLists()
{
    const CLedScreenObj* screen = Screen();
    const int model = screen ? screen->m_nCardModel : 16;
    const std::pair<CXTComboBoxColor*, int> lists[] = {{m_comboPatternA, BORDER_SINGLE},
                                                       {m_comboPatternB, BORDER_MULTI}};
    for (const auto& [combo, kind] : lists) {
        if (!combo)
            continue;
        const int count = PatternCount(kind, model);
        if (combo->property(kFilledFor).toInt() == count)
            continue;
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->SetImageList(PatternImages(kind));
        const tagBorderPattern* table = kind == BORDER_SINGLE ? g_borderSingle : g_borderMulti;
        for (int i = 0; i < count; ++i)
            combo->InsertItem(i, QString::number(table[i].nThickness), i, i);
        combo->setProperty(kFilledFor, count);
    }
}

void CLedObjPropertyBaseDlg::FillBorderModeList()
{
    if (!m_comboBorderMode || m_comboBorderMode->count() > 0)
        return;
    const QSignalBlocker quiet(m_comboBorderMode);
    for (int textId : kAreaModeTexts)
        m_comboBorderMode->addItem(LoadStr(textId), BorderModeValue(textId));
}

void CLedObjPropertyBaseDlg::FillObjectLists()
{
    FillEffectList();
    FillPatternLists();
    FillBorderModeList();
}

// ---- Controls

void CLedObjPropertyBaseDlg::Bind(QWidget* control, std::function<void()> store, After after)
{
    auto run = [this, control, store, after] {
        if (!m_pObject || m_bStoring || !ReadControl(control))
            return;
        m_bStoring = true;
        store();
        Stored(after);
        m_bStoring = false;
    };
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textChanged, this, run);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        connect(spin, &QSpinBox::valueChanged, this, run);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::currentIndexChanged, this, run);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, run);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        connect(text, &QPlainTextEdit::textChanged, this, run);
    else if (auto* dt = qobject_cast<QDateTimeEdit*>(control))
        connect(dt, &QDateTimeEdit::dateTimeChanged, this, run);
    m_bindings.push_back({control, std::move(store), after});
}

void CLedObjPropertyBaseDlg::Bind(QButtonGroup* group, std::function<void()> store, After after)
{
    connect(group, &QButtonGroup::idClicked, this, [this, group, store, after](int id) {
        if (!m_pObject || m_bStoring || !ReadControl(group->button(id)))
            return;
        m_bStoring = true;
        store();
        Stored(after);
        m_bStoring = false;
    });
    m_bindings.push_back({group, std::move(store), after});
}

bool CLedObjPropertyBaseDlg::ReadControl(QWidget* control)
{
    return m_pObject && control && UpdateData(true, control);
}

void CLedObjPropertyBaseDlg::Notify(ObjectChange change)
{
    if (m_pObject)
        NotifyObjectChanged(m_pObject, change, this);
}

void CLedObjPropertyBaseDlg::Stored(After after)
{
    MarkDocumentModified();
    switch (after) {
    case After::Values: Notify(ObjectChange::Values); break;
    case After::Preview:
        RepaintPreview();
        Notify(ObjectChange::Values);
        break;
    case After::Border:
        if (tagBorderInfo* border = Border()) {
            // The sizes follow the kind, the pattern and the custom size just stored.
            border->m_nTileLength = border->GetTileLength();
            border->m_nReserved1 = border->GetThickness();
        }
        EnableBorderControls(m_bBorder != 0);
        BorderStored();
        break;
    }
}

void CLedObjPropertyBaseDlg::BeginControls()
{
    m_bindings.clear();
    m_editName = nullptr;
    m_spinX = nullptr;
    m_spinY = nullptr;
    m_spinWidth = nullptr;
    m_spinHeight = nullptr;
    m_comboEffect = nullptr;
    m_comboSpeed = nullptr;
    m_editStay = nullptr;
    m_checkBorder = nullptr;
    m_groupBorderKind = nullptr;
    m_comboPatternA = nullptr;
    m_comboPatternB = nullptr;
    m_comboBorderColor = nullptr;
    m_editBorderPicture = nullptr;
    m_btnBorderPicture = nullptr;
    m_comboBorderSize = nullptr;
    m_comboBorderMode = nullptr;
    m_comboBorderSpeed = nullptr;
}

QGroupBox* CLedObjPropertyBaseDlg::BuildAreaGroup(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    SetTextId(group, TextId::kPageAreaGroup);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    label(TextId::kName, 0, 0);
    m_editName = new QLineEdit(group);
    m_editName->setObjectName(QStringLiteral("name"));
    grid->addWidget(m_editName, 0, 1, 1, 3);
    auto spin = [&](const char* name, int textId, int row, int column) {
        label(textId, row, column);
        auto* s = new QSpinBox(group);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(-kRectLimit, kRectLimit);
        s->setKeyboardTracking(false); // typed digits count once the edit is left or Return pressed
        grid->addWidget(s, row, column + 1);
        connect(s, &QSpinBox::valueChanged, this, [this, s] { OnChangeRect(s); });
        return s;
    };
    m_spinX = spin("x", TextId::kStartX, 1, 0);
    m_spinY = spin("y", TextId::kStartY, 1, 2);
    m_spinWidth = spin("width", TextId::kWidth, 2, 0);
    m_spinHeight = spin("height", TextId::kHeight, 2, 2);
    connect(m_editName, &QLineEdit::textChanged, this, [this] { OnChangeName(); });
    m_bindings.push_back({m_editName, [this] { m_pObject->m_strName = m_strName; }, After::Values});
    return group;
}

QGroupBox* CLedObjPropertyBaseDlg::BuildEffectGroup(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    SetTextId(group, TextId::kTextEffects);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    label(TextId::kDisplayMode, 0, 0);
    m_comboEffect = new QComboBox(group);
    m_comboEffect->setObjectName(QStringLiteral("effect"));
    grid->addWidget(m_comboEffect, 0, 1, 1, 2);
    label(TextId::kRunSpeed, 1, 0);
    m_comboSpeed = new QComboBox(group);
    m_comboSpeed->setObjectName(QStringLiteral("speed"));
    FillSpeedList(m_comboSpeed, CAreaChoices::kEffectSpeedFirst);
    grid->addWidget(m_comboSpeed, 1, 1, 1, 2);
    label(TextId::kStayTime, 2, 0);
    m_editStay = new QLineEdit(group);
    m_editStay->setObjectName(QStringLiteral("stay"));
    grid->addWidget(m_editStay, 2, 1);
    label(TextId::kPageSecondsUnit, 2, 2);

    Bind(
        m_comboEffect,
        [this] {
            if (int* effect = AreaEffects().effect)
                *effect = m_nEffect;
            OnEffectChosen();
        },
        After::Preview);
    Bind(
        m_comboSpeed,
        [this] {
            if (int* speed = AreaEffects().speed)
                *speed = m_nSpeed;
        },
        After::Preview);
    connect(m_editStay, &QLineEdit::textChanged, this, [this] { OnChangeStayTime(); });
    m_bindings.push_back({m_editStay,
                          [this] {
                              if (int* stay = AreaEffects().stay)
                                  *stay = m_nStayTime;
                          },
                          After::Preview});
    return group;
}

QGroupBox* CLedObjPropertyBaseDlg::BuildBorderGroup(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    SetTextId(group, TextId::kBorder);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
        return l;
    };
    m_checkBorder = new QCheckBox(group);
    m_checkBorder->setObjectName(QStringLiteral("border"));
    SetTextId(m_checkBorder, TextId::kPageMagicBorder);
    grid->addWidget(m_checkBorder, 0, 0, 1, 2);

    m_groupBorderKind = new QButtonGroup(group);
    const int kindTexts[] = {TextId::kPageBorderSingle, TextId::kPageBorderDouble, TextId::kPageBorderCustom};
    for (int kind = 0; kind < 3; ++kind) {
        auto* radio = new QRadioButton(group);
        radio->setObjectName(QStringLiteral("borderKind%1").arg(kind));
        SetTextId(radio, kindTexts[kind]);
        m_groupBorderKind->addButton(radio, kind);
        grid->addWidget(radio, kind + 1, 0);
    }
    m_comboPatternA = new CXTComboBoxColor(group);
    m_comboPatternA->setObjectName(QStringLiteral("patternA"));
    grid->addWidget(m_comboPatternA, 1, 1);
    m_comboPatternB = new CXTComboBoxColor(group);
    m_comboPatternB->setObjectName(QStringLiteral("patternB"));
    grid->addWidget(m_comboPatternB, 2, 1);

    auto* pictureRow = new QHBoxLayout;
    m_editBorderPicture = new QLineEdit(group);
    m_editBorderPicture->setObjectName(QStringLiteral("borderPicture"));
    m_editBorderPicture->setReadOnly(true);
    pictureRow->addWidget(m_editBorderPicture, 1);
    m_btnBorderPicture = new QToolButton(group);
    m_btnBorderPicture->setObjectName(QStringLiteral("borderPictureButton"));
    m_btnBorderPicture->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    m_btnBorderPicture->setText(QStringLiteral("…"));
    SetToolTipId(m_btnBorderPicture, TextId::kPageChooseBorderPicture);
    pictureRow->addWidget(m_btnBorderPicture);
    m_comboBorderSize = new QComboBox(group);
    m_comboBorderSize->setObjectName(QStringLiteral("borderSize"));
    for (int size = 0; size <= kMaxCustomBorderSize; ++size)
        m_comboBorderSize->addItem(QString::number(size + 4), size); // thickness = size + 4
    pictureRow->addWidget(m_comboBorderSize);
    grid->addLayout(pictureRow, 3, 1);

    label(TextId::kTextColor, 4, 0);
    m_comboBorderColor = new QComboBox(group);
    m_comboBorderColor->setObjectName(QStringLiteral("borderColor"));
    for (const BorderColour& c : kBorderColours)
        m_comboBorderColor->addItem(Swatch(c.color), LoadStr(c.textId), int(c.color));
    grid->addWidget(m_comboBorderColor, 4, 1);
    label(TextId::kDisplayMode, 5, 0);
    m_comboBorderMode = new QComboBox(group);
    m_comboBorderMode->setObjectName(QStringLiteral("borderMode"));
    grid->addWidget(m_comboBorderMode, 5, 1);
    label(TextId::kRunSpeed, 6, 0);
    m_comboBorderSpeed = new QComboBox(group);
    m_comboBorderSpeed->setObjectName(QStringLiteral("borderSpeed"));
    FillSpeedList(m_comboBorderSpeed, CAreaChoices::kBorderSpeedFirst);
    grid->addWidget(m_comboBorderSpeed, 6, 1);

    Bind(
        m_checkBorder, [this] { StoreBorderOn(); }, After::Border);
    connect(m_groupBorderKind, &QButtonGroup::idClicked, this, [this](int kind) {
        if (kind == BORDER_CUSTOM) {
            OnBorderCustom();
            return;
        }
        if (!ReadControl(m_groupBorderKind->button(kind)))
            return;
        if (tagBorderInfo* border = Border())
            border->m_nKind = m_nBorderKind;
        Stored(After::Border);
    });
    m_bindings.push_back({m_groupBorderKind,
                          [this] {
                              if (tagBorderInfo* border = Border())
                                  border->m_nKind = m_nBorderKind;
                          },
                          After::Border});
    auto member = [this](int tagBorderInfo::*field, const int* page) {
        return [this, field, page] {
            if (tagBorderInfo* border = Border())
                border->*field = *page;
        };
    };
    Bind(m_comboPatternA, member(&tagBorderInfo::m_nIndexSingle, &m_nPatternA), After::Border);
    Bind(m_comboPatternB, member(&tagBorderInfo::m_nIndexMulti, &m_nPatternB), After::Border);
    Bind(m_comboBorderSize, member(&tagBorderInfo::m_nCustomSize, &m_nBorderSize), After::Border);
    Bind(m_comboBorderMode, member(&tagBorderInfo::m_nMode, &m_nBorderMode), After::Border);
    Bind(m_comboBorderSpeed, member(&tagBorderInfo::m_nSpeed, &m_nBorderSpeed), After::Border);
    Bind(
        m_comboBorderColor,
        [this] {
            if (tagBorderInfo* border = Border())
                border->m_crColor = COLORREF(m_crBorder);
        },
        After::Border);
    connect(m_btnBorderPicture, &QToolButton::clicked, this, [this] { OnChooseBorderPicture(); });
    return group;
}

bool CLedObjPropertyBaseDlg::OnInitDialog()
{
    CLedObjectPage::OnInitDialog();
    FillObjectLists();
    EnableBorderControls(m_bBorder != 0);
    return true;
}

void CLedObjPropertyBaseDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(m_editName, m_strName);
    dx.Int(m_spinX, m_nX, -kRectLimit, kRectLimit);
    dx.Int(m_spinY, m_nY, -kRectLimit, kRectLimit);
    dx.Int(m_spinWidth, m_nWidth, -kRectLimit, kRectLimit);
    dx.Int(m_spinHeight, m_nHeight, -kRectLimit, kRectLimit);
    dx.ComboData(m_comboEffect, m_nEffect);
    dx.ComboData(m_comboSpeed, m_nSpeed);
    dx.Int(m_editStay, m_nStayTime, 0, 255);
    dx.Check(m_checkBorder, m_bBorder);
    dx.Radio(m_groupBorderKind, m_nBorderKind);
    dx.ComboData(m_comboPatternA, m_nPatternA);
    dx.ComboData(m_comboPatternB, m_nPatternB);
    dx.Text(m_editBorderPicture, m_strBorderPicture);
    dx.ComboData(m_comboBorderColor, m_crBorder);
    dx.ComboData(m_comboBorderSize, m_nBorderSize);
    dx.ComboData(m_comboBorderMode, m_nBorderMode);
    dx.ComboData(m_comboBorderSpeed, m_nBorderSpeed);
}

// ---- Loading

void CLedObjPropertyBaseDlg::LoadArea()
{
    if (!m_pObject)
        return;
    m_strName = m_pObject->m_strName;
    if (m_pArea) {
        m_nX = m_pArea->m_nX;
        m_nY = m_pArea->m_nY;
        m_nWidth = m_pArea->m_nWidth;
        m_nHeight = m_pArea->m_nHeight;
    }
    const EffectMembers effects = AreaEffects();
    if (effects.effect) {
        m_nEffect = *effects.effect;
        ShowStored(m_comboEffect, m_nEffect, QString::number(m_nEffect));
    }
    if (effects.speed) {
        m_nSpeed = *effects.speed;
        ShowStored(m_comboSpeed, m_nSpeed, QString::number(qint64(m_nSpeed) + 1));
    }
    if (effects.stay)
        m_nStayTime = *effects.stay;
}

void CLedObjPropertyBaseDlg::LoadBorder()
{
    const tagBorderInfo* border = Border();
    if (!border)
        return;
    m_bBorder = m_pArea ? m_pArea->m_bBorder : border->m_bShow;
    m_nBorderKind = border->m_nKind;
    m_nBorderMode = border->m_nMode;
    m_nBorderDirection = border->m_nDirection;
    m_nBorderSpeed = border->m_nSpeed;
    m_nPatternA = border->m_nIndexSingle;
    m_nPatternB = border->m_nIndexMulti;
    m_strBorderPicture = border->m_strPicture;
    m_crBorder = int(border->m_crColor);
    m_nBorderSize = border->m_nCustomSize;
    // Values the lists do not hold are listed as they are and kept.
    ShowStored(m_comboPatternA, m_nPatternA, QString::number(m_nPatternA));
    ShowStored(m_comboPatternB, m_nPatternB, QString::number(m_nPatternB));
    ShowStored(m_comboBorderSize, m_nBorderSize, QString::number(qint64(m_nBorderSize) + 4));
    ShowStored(m_comboBorderMode, m_nBorderMode, ModeName(m_nBorderMode));
    ShowStored(m_comboBorderSpeed, m_nBorderSpeed, QString::number(m_nBorderSpeed));
    if (m_comboBorderColor) {
        ShowStored(m_comboBorderColor, m_crBorder,
                   ColorRefToQColor(border->m_crColor).name(QColor::HexRgb).toUpper());
        const int stored = m_comboBorderColor->findData(m_crBorder);
        if (stored >= 0 && m_comboBorderColor->itemIcon(stored).isNull())
            m_comboBorderColor->setItemIcon(stored, Swatch(border->m_crColor));
    }
}

void CLedObjPropertyBaseDlg::ExchangeObject(bool save)
{
    if (!m_pObject)
        return;
    if (save) {
        // Every control is read; a value the user did not change is stored as it was.
        if (!UpdateData(true))
            return;
        m_bStoring = true;
        for (const Binding& b : m_bindings)
            if (b.store)
                b.store();
        m_bStoring = false;
        if (m_pArea)
            ExchangeRect(false);
        Stored(After::Border);
        return;
    }
    FillObjectLists();
    LoadArea();
    LoadBorder();
    UpdateData(false);
    EnableBorderControls(m_bBorder != 0);
}

void CLedObjPropertyBaseDlg::ExchangeRect(bool fromObject)
{
    if (!m_pArea)
        return;
    if (!fromObject) {
        const CLedScreenObj* screen = m_pArea->GetScreen();
        const int b = m_pArea->GetProgramBorder();
        CAreaGeometry::ClampSpan(m_nX, m_nWidth,
                                 CAreaGeometry::BoundedWidth(screen ? screen->m_nWidth : kMaxScreenWidth), b);
        CAreaGeometry::ClampSpan(
            m_nY, m_nHeight, CAreaGeometry::BoundedHeight(screen ? screen->m_nHeight : kMaxScreenHeight), b);
        m_pArea->m_nX = m_nX;
        m_pArea->m_nY = m_nY;
        m_pArea->m_nWidth = m_nWidth;
        m_pArea->m_nHeight = m_nHeight;
        if (m_pArea->m_pPreviewWnd)
            m_pArea->m_pPreviewWnd->SyncAreaRect(false);
    } else {
        m_nX = m_pArea->m_nX;
        m_nY = m_pArea->m_nY;
        m_nWidth = m_pArea->m_nWidth;
        m_nHeight = m_pArea->m_nHeight;
    }
    for (QSpinBox* spin : {m_spinX, m_spinY, m_spinWidth, m_spinHeight})
        UpdateData(false, spin);
}

void CLedObjPropertyBaseDlg::RepaintPreview()
{
    IAreaPreviewWindow* window = m_pArea ? m_pArea->m_pPreviewWnd : nullptr;
    if (!window)
        return;
    if (CLedAreaPropertyGrid::IsPreviewing()) {
        window->StopPlay(1);
        window->StartPlay(1);
        window->Invalidate();
    } else {
        window->RefreshContent(); // renders the content again and repaints the window
    }
}

// ---- Border

tagBorderInfo* CLedObjPropertyBaseDlg::Border() const
{
    return m_pArea ? &m_pArea->m_border : nullptr;
}

void CLedObjPropertyBaseDlg::StoreBorderOn()
{
    // Off series 2 the check shows off and cannot be used: the stored flag stays.
    if (!m_pArea || !BorderCheckAllowed())
        return;
    m_pArea->m_bBorder = m_bBorder;
    m_pArea->m_border.m_bShow = m_bBorder;
}

bool CLedObjPropertyBaseDlg::BorderCheckAllowed() const
{
    return m_pArea && m_pArea->GetCardSeries() == CARD_SERIES_K6;
}

void CLedObjPropertyBaseDlg::BorderStored()
{
    RepaintPreview();
    Notify(ObjectChange::Values);
}

void CLedObjPropertyBaseDlg::EnableBorderControls(bool enable)
{
    const bool allowed = BorderCheckAllowed();
    if (m_checkBorder) {
        m_checkBorder->setEnabled(allowed);
        if (!allowed) {
            const QSignalBlocker quiet(m_checkBorder);
            m_checkBorder->setChecked(false);
        }
    }
    EnableBorderParts(enable && allowed);
}

void CLedObjPropertyBaseDlg::EnableBorderParts(bool on)
{
    if (m_groupBorderKind)
        for (QAbstractButton* b : m_groupBorderKind->buttons())
            b->setEnabled(on);
    const std::initializer_list<QWidget*> all = {m_comboPatternA,    m_comboPatternB,     m_comboBorderColor,
                                                 m_btnBorderPicture, m_editBorderPicture, m_comboBorderMode,
                                                 m_comboBorderSpeed, m_comboBorderSize};
    for (QWidget* w : all)
        if (w)
            w->setEnabled(on);
    // By kind: what the kind does not use is off.
    const std::initializer_list<QWidget*> single = {m_comboPatternB, m_btnBorderPicture, m_editBorderPicture,
                                                    m_comboBorderSize};
    const std::initializer_list<QWidget*> multi = {m_comboPatternA, m_comboBorderColor, m_btnBorderPicture,
                                                   m_editBorderPicture, m_comboBorderSize};
    const std::initializer_list<QWidget*> custom = {m_comboPatternA, m_comboPatternB, m_comboBorderColor};
    std::initializer_list<QWidget*> off;
    switch (m_nBorderKind) {
    case BORDER_SINGLE: off = single; break;
    case BORDER_MULTI: off = multi; break;
    case BORDER_CUSTOM: off = custom; break;
    default: break;
    }
    for (QWidget* w : off)
        if (w)
            w->setEnabled(false);
}

// ---- Handlers

void CLedObjPropertyBaseDlg::OnChangeName()
{
    if (!m_pObject || m_bStoring || !ReadControl(m_editName))
        return;
    m_pObject->m_strName = m_strName;
    Stored(After::Values); // the screen tree renames the node as the name is typed
}

void CLedObjPropertyBaseDlg::OnChangeRect(QSpinBox* spin)
{
    if (!m_pArea || m_bStoring || !ReadControl(spin))
        return;
    const bool horizontal = spin == m_spinX || spin == m_spinWidth;
    const CLedScreenObj* screen = m_pArea->GetScreen();
    const int b = m_pArea->GetProgramBorder();
    // The one rule of the area's rectangle: the length first, then the start.
    if (horizontal) {
        CAreaGeometry::ClampSpan(m_nX, m_nWidth,
                                 CAreaGeometry::BoundedWidth(screen ? screen->m_nWidth : kMaxScreenWidth), b);
        m_pArea->m_nX = m_nX;
        m_pArea->m_nWidth = m_nWidth;
        UpdateData(false, m_spinX);
        UpdateData(false, m_spinWidth);
    } else {
        CAreaGeometry::ClampSpan(
            m_nY, m_nHeight, CAreaGeometry::BoundedHeight(screen ? screen->m_nHeight : kMaxScreenHeight), b);
        m_pArea->m_nY = m_nY;
        m_pArea->m_nHeight = m_nHeight;
        UpdateData(false, m_spinY);
        UpdateData(false, m_spinHeight);
    }
    MarkDocumentModified();
    if (m_pArea->m_pPreviewWnd)
        m_pArea->m_pPreviewWnd->SyncAreaRect(false);
    if (spin == m_spinWidth || spin == m_spinHeight)
        RepaintPreview();
    Notify(ObjectChange::Rect);
}

void CLedObjPropertyBaseDlg::OnChangeStayTime()
{
    if (!m_pObject || m_bStoring)
        return;
    if (m_editStay->text().isEmpty()) {
        const QSignalBlocker quiet(m_editStay);
        m_editStay->setText(QStringLiteral("0"));
    }
    // A time outside 0-255 is refused with the range prompt; nothing else is read or stored.
    if (!ReadControl(m_editStay))
        return;
    if (int* stay = AreaEffects().stay)
        *stay = m_nStayTime;
    Stored(After::Preview);
}

void CLedObjPropertyBaseDlg::OnBorderCustom()
{
    if (m_strBorderPicture.isEmpty()) {
        OnChooseBorderPicture();
        return;
    }
    if (!ReadControl(m_groupBorderKind->button(BORDER_CUSTOM)))
        return;
    if (tagBorderInfo* border = Border())
        border->m_nKind = m_nBorderKind;
    Stored(After::Border);
}

void CLedObjPropertyBaseDlg::OnChooseBorderPicture()
{
    tagBorderInfo* border = Border();
    if (!m_pObject || !border)
        return;
    IAreaContentEditors* editors = GetAreaContentEditors();
    const QString path = editors ? editors->ChooseFile(LoadStr(TextId::kPageChooseBorderPicture),
                                                       QStringLiteral("(*.bmp *.png *.jpg)"), DocumentDir())
                                 : QString();
    if (!path.isEmpty())
        m_strBorderPicture = path;
    if (!m_strBorderPicture.isEmpty()) {
        UpdateData(false, m_editBorderPicture);
        border->m_strPicture = m_strBorderPicture;
        // The kind the radio buttons show (custom, when the picture was asked for by it).
        ReadControl(m_groupBorderKind->checkedButton());
        if (m_groupBorderKind->checkedId() >= 0)
            border->m_nKind = m_nBorderKind;
        Stored(After::Border);
        return;
    }
    // No picture: the border goes back to the single-colour patterns.
    m_nBorderKind = BORDER_SINGLE;
    UpdateData(false, m_groupBorderKind->button(BORDER_SINGLE));
    border->m_nKind = BORDER_SINGLE;
    Stored(After::Border);
}
