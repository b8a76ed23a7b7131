#include "forms/PropertyGridDelegate.h"

#include "forms/PropertyGridWidget.h"
#include "model/PropertyGridItem.h"
#include "platform/OleDateTime.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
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
    CRangeSpin(QWidget* parent, CPropertyGridItem* item, CPropertyGridWidget* grid)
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
    CPropertyGridWidget* m_grid;
};

// Room left of a slider for the number the row shows.
int SliderReserve(const QStyleOptionViewItem& option)
{
    return option.fontMetrics.horizontalAdvance(QStringLiteral("XXX")) + 2;
}

void MarkEditedOn(QWidget* editor)
{
    editor->setProperty(kEdited, true);
}

} // namespace

CPropertyGridDelegate::CPropertyGridDelegate(CPropertyGridWidget* grid)
    : QStyledItemDelegate(grid), m_grid(grid)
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
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(0, CPropertyGridItem::kSliderMax);
        slider->setAutoFillBackground(true);
        std::weak_ptr<CPropertyGridItem> weak = item->GetWeak();
        CPropertyGridWidget* grid = m_grid;
        // Only a move by the user writes (the position shown for a stored value never does).
        connect(slider, &QSlider::valueChanged, slider, [slider, weak, grid](int position) {
            MarkEditedOn(slider);
            if (auto locked = weak.lock())
                grid->CommitValue(locked.get(), QString::number(position));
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
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, LogFontToQFont(font.lf), parent);
        if (ok) {
            font.lf.SetFaceName(chosen.family());
            if (chosen.pixelSize() > 0)
                font.lf.lfHeight = -chosen.pixelSize();
            else if (chosen.pointSize() > 0)
                font.lf.lfHeight = -(chosen.pointSize() * 96 / 72);
            font.lf.lfWeight = chosen.bold() ? 700 : 400;
            font.lf.lfItalic = chosen.italic() ? 1 : 0;
            font.lf.lfUnderline = chosen.underline() ? 1 : 0;
            item->SetFontValue(font);
            emit m_grid->propertyValueChanged(item);
        }
        return nullptr;
    }
    case CPropertyGridItem::kindDateTime: {
        auto* edit = new QDateTimeEdit(parent);
        edit->setDisplayFormat(item->GetEditFormat().isEmpty() ? QStringLiteral("yyyy/MM/dd HH:mm:ss")
                                                               : item->GetEditFormat());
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
        editor->setGeometry(option.rect.adjusted(SliderReserve(option), 0, 0, 0));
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
        item->SetDateTimeValue(COleDateTime::FromQDateTime(dt->dateTime()));
        emit m_grid->propertyValueChanged(item);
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
