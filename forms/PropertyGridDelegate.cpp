#include "forms/PropertyGridDelegate.h"

#include "model/PropertyGridItem.h"
#include "platform/OleDateTime.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <algorithm>
#include <climits>

namespace {

// Set on an editor once the user changed it; an editor closed untouched writes nothing.
const char* const kEdited = "korvEdited";

CPropertyGridItem* ItemAt(const QModelIndex& index)
{
    return reinterpret_cast<CPropertyGridItem*>(
        index.siblingAtColumn(0).data(Qt::UserRole).value<quintptr>());
}

// The spin of a number item with a range: typing is free, each arrow first takes over what
// was typed, then steps and holds the result within the item's range; the grid hears of it
// at once.
class CRangeSpin : public QSpinBox
{
public:
    CRangeSpin(QWidget* parent, CPropertyGridItem* item, IPropertyGridEditing* grid)
        : QSpinBox(parent), m_item(item->GetWeak()), m_grid(grid)
    {
        setRange(INT_MIN, INT_MAX);
    }
    void stepBy(int steps) override
    {
        interpretText();
        auto item = m_item.lock();
        if (!item)
            return;
        setValue(item->StepValue(value(), steps));
        m_grid->CommitValue(item.get(), QString::number(value()));
    }

private:
    std::weak_ptr<CPropertyGridItem> m_item;
    IPropertyGridEditing* m_grid;
};

// Room left of a slider for the number the row shows.
int SliderReserve(const QStyleOptionViewItem& option)
{
    return option.fontMetrics.horizontalAdvance(QStringLiteral("XXX")) + 2;
}

// The editor of a slider item, over the whole value cell: the number it stands at on the left,
// the slider itself in the rest. Keys, drags and the wheel move only the editor; the value is
// written when the editor closes (setModelData), as with every other editor, so no handler of
// the change rebuilds the grid under the slider while it is moved.
class CNumberSlider : public QSlider
{
public:
    CNumberSlider(QWidget* parent, int reserve) : QSlider(Qt::Horizontal, parent), m_nReserve(reserve) {}

protected:
    void initStyleOption(QStyleOptionSlider* option) const override
    {
        QSlider::initStyleOption(option);
        option->rect.setLeft(option->rect.left() + m_nReserve);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QSlider::paintEvent(event);
        QPainter p(this);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRect(3, 0, m_nReserve - 3, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(value()));
    }

private:
    int m_nReserve;
};

void MarkEditedOn(QWidget* editor)
{
    editor->setProperty(kEdited, true);
}

// The picker's display format of a date-time item: its own, else the value format's fields
// (%Y/%m/%d shows a date only, %H:%M a time only), else date and time.
QString PickerFormat(const CPropertyGridItem* item)
{
    if (!item->GetEditFormat().isEmpty())
        return item->GetEditFormat();
    QString format = item->GetValueFormat();
    if (format.isEmpty())
        return QStringLiteral("yyyy/MM/dd HH:mm:ss");
    const std::pair<const char*, const char*> fields[] = {
        {"%Y", "yyyy"}, {"%y", "yy"}, {"%m", "MM"}, {"%d", "dd"}, {"%H", "HH"}, {"%M", "mm"}, {"%S", "ss"}};
    for (const auto& [from, to] : fields)
        format.replace(QLatin1String(from), QLatin1String(to));
    return format;
}

// Multi-line texts are edited in a box of several lines laid over the rows below.
constexpr int kMultiLineRows = 5;

} // namespace

CPropertyGridDelegate::CPropertyGridDelegate(QObject* parent, IPropertyGridEditing* grid)
    : QStyledItemDelegate(parent), m_grid(grid)
{}

QWidget* CPropertyGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    CPropertyGridItem* item = ItemAt(index);
    if (!item || index.column() != 1 || item->IsReadOnly())
        return nullptr;
    QWidget* editor = nullptr;
    switch (item->GetKind()) {
    case CPropertyGridItem::kindText:
        if (item->IsMultiLine()) {
            auto* text = new QPlainTextEdit(parent);
            connect(text, &QPlainTextEdit::textChanged, text, [text] { MarkEditedOn(text); });
            editor = text;
        } else {
            auto* line = new QLineEdit(parent);
            connect(line, &QLineEdit::textChanged, line, [line] { MarkEditedOn(line); });
            editor = line;
        }
        break;
    case CPropertyGridItem::kindNumber: {
        QSpinBox* spin = nullptr;
        if (item->HasRange()) {
            spin = new CRangeSpin(parent, item, m_grid);
        } else {
            spin = new QSpinBox(parent);
            spin->setRange(-1000000000, 1000000000);
        }
        connect(spin, &QSpinBox::valueChanged, spin, [spin] { MarkEditedOn(spin); });
        editor = spin;
        break;
    }
    case CPropertyGridItem::kindSlider: {
        // A value column without room for the number and a slider shows no slider.
        if (option.rect.width() - SliderReserve(option) <= 0)
            return nullptr;
        auto* slider = new CNumberSlider(parent, SliderReserve(option));
        slider->setRange(0, CPropertyGridItem::kSliderMax);
        slider->setBackgroundRole(QPalette::Base);
        slider->setAutoFillBackground(true);
        // Only a move by the user is written (the position shown for a stored value never is).
        connect(slider, &QSlider::valueChanged, slider, [slider] {
            MarkEditedOn(slider);
            slider->update(); // the number beside it
        });
        editor = slider;
        break;
    }
    case CPropertyGridItem::kindChoice:
    case CPropertyGridItem::kindOption:
    case CPropertyGridItem::kindBool: {
        auto* combo = new QComboBox(parent);
        if (item->GetKind() == CPropertyGridItem::kindBool) {
            combo->addItems({LoadStr(TextId::kGridYes), LoadStr(TextId::kGridNo)});
        } else {
            for (const auto& o : item->GetOptions())
                combo->addItem(o.caption);
        }
        connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { MarkEditedOn(combo); });
        editor = combo;
        break;
    }
    case CPropertyGridItem::kindColor: {
        if (!item->GetOptions().empty()) {
            auto* combo = new QComboBox(parent);
            for (const auto& o : item->GetOptions())
                combo->addItem(o.caption);
            connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { MarkEditedOn(combo); });
            editor = combo;
            break;
        }
        // A dialog, run at once; the row keeps no editor.
        const QColor c = QColorDialog::getColor(QColor::fromString(item->GetValue()), parent);
        if (c.isValid())
            m_grid->CommitValue(item, c.name());
        return nullptr;
    }
    case CPropertyGridItem::kindFont: {
        LogFontRecord font = item->GetFontValue();
        // The dialog works in points at a fixed 96 dpi (12 points are 16 pixels).
        QFont shown = LogFontToQFont(font.lf);
        const int shownPoints = FontHeightToPoints(font.lf.lfHeight);
        shown.setPointSize(std::max(shownPoints, 1));
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, shown, parent);
        if (!ok)
            return nullptr;
        // Only what was changed in the dialog is written: a face that is not installed (the
        // dialog showed its substitute) or a size the dialog cannot show stays as stored.
        bool changed = false;
        if (chosen.family() != shown.family()) {
            font.lf.SetFaceName(chosen.family());
            changed = true;
        }
        const int points =
            chosen.pointSize() > 0 ? chosen.pointSize() : FontHeightToPoints(-chosen.pixelSize());
        if (points != std::max(shownPoints, 1)) {
            font.lf.lfHeight = PointsToFontHeight(points);
            changed = true;
        }
        if (chosen.bold() != shown.bold()) {
            font.lf.lfWeight = chosen.bold() ? 700 : 400;
            changed = true;
        }
        if (chosen.italic() != shown.italic()) {
            font.lf.lfItalic = chosen.italic() ? 1 : 0;
            changed = true;
        }
        if (chosen.underline() != shown.underline()) {
            font.lf.lfUnderline = chosen.underline() ? 1 : 0;
            changed = true;
        }
        if (changed) {
            item->SetFontValue(font);
            m_grid->ValueWritten(item);
        }
        return nullptr;
    }
    case CPropertyGridItem::kindDateTime: {
        auto* edit = new QDateTimeEdit(parent);
        edit->setDisplayFormat(PickerFormat(item));
        edit->setCalendarPopup(edit->displayedSections() & QDateTimeEdit::DateSections_Mask);
        connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [edit] { MarkEditedOn(edit); });
        editor = edit;
        break;
    }
    case CPropertyGridItem::kindButton:
        item->SetPressed(!item->IsPressed());
        m_grid->PressInplaceButton(item, 0);
        return nullptr;
    case CPropertyGridItem::kindPicture:
    case CPropertyGridItem::kindCategory: return nullptr;
    }
    return editor;
}

void CPropertyGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (qobject_cast<QSlider*>(editor))
        editor->setGeometry(option.rect); // the number on its left, the slider right of it
    if (qobject_cast<QPlainTextEdit*>(editor)) {
        QRect r = option.rect;
        r.setHeight(std::max(r.height(), option.fontMetrics.lineSpacing() * kMultiLineRows + 8));
        editor->setGeometry(r);
        editor->raise();
    }
}

void CPropertyGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    CPropertyGridItem* item = ItemAt(index);
    if (!item)
        return;
    // Showing the stored value is no change by the user.
    const QSignalBlocker quiet(editor);
    const QString value = item->GetValue();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(value);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
        text->setPlainText(value);
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(item->GetIntValue());
    else if (auto* slider = qobject_cast<QSlider*>(editor))
        slider->setValue(item->GetIntValue()); // a stored value past the end shows at the end
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(combo->findText(value)); // a value the list lacks: no selection
    else if (auto* dt = qobject_cast<QDateTimeEdit*>(editor)) {
        const QDateTime stored = item->GetDateTimeValue().ToQDateTime();
        dt->setDateTime(stored.isValid() ? stored : QDateTime::currentDateTime());
    }
}

void CPropertyGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    CPropertyGridItem* item = ItemAt(index);
    if (!item || !editor->property(kEdited).toBool())
        return; // untouched: the stored value stays as it is
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        text = line->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        text = plain->toPlainText();
    else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->interpretText();
        text = QString::number(spin->value());
    } else if (auto* slider = qobject_cast<QSlider*>(editor))
        text = QString::number(slider->value());
    else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() < 0)
            return;
        text = combo->currentText();
    } else if (auto* dt = qobject_cast<QDateTimeEdit*>(editor)) {
        // The parts the picker does not show keep their stored values.
        const QDateTime stored = item->GetDateTimeValue().ToQDateTime();
        const bool showsDate = dt->displayedSections() & QDateTimeEdit::DateSections_Mask;
        const bool showsTime = dt->displayedSections() & QDateTimeEdit::TimeSections_Mask;
        const QDate date = showsDate || !stored.isValid() ? dt->date() : stored.date();
        const QTime time = showsTime || !stored.isValid() ? dt->time() : stored.time();
        item->SetDateTimeValue(COleDateTime::FromQDateTime(QDateTime(date, time)));
        m_grid->ValueWritten(item);
        return;
    }
    if (text != item->GetValue())
        m_grid->CommitValue(item, text);
}

QSize CPropertyGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (CPropertyGridItem* item = ItemAt(index); item && item->GetHeight() > 0)
        s.setHeight(item->GetHeight());
    return s.expandedTo(QSize(0, 22));
}
