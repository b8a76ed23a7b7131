/*
 * Supplies the editors for a property grid's value column and carries their results back to the
 * items. The view calls createEditor, then setEditorData, and later setModelData; each finds its
 * item through the pointer kept in column 0 of the row. Some kinds get no editor: a colour without
 * options, a font and a button do their work inside createEditor, which then returns null. Text
 * results go through the grid's CommitValue, while fonts and date-times are set on the item and
 * announced with propertyValueChanged.
 */
#include "editors/PropertyGridDelegate.h"

#include "editors/PropertyGridWidget.h"
#include "model/PropertyGridItem.h"
#include "platform/OleDateTime.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {

// The pointer travels as an integer in the user role of column 0, whichever column was hit. A row
// without that data yields 0 and so a null item, which the callers test for. Nothing here can tell
// a deleted item from a live one, so a row must not outlast its item.
CPropertyGridItem* ItemAt(const QModelIndex& index)
{
    return reinterpret_cast<CPropertyGridItem*>(
        index.siblingAtColumn(0).data(Qt::UserRole).value<quintptr>());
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
    switch (item->GetKind()) {
    case CPropertyGridItem::kindText:
        if (item->IsMultiLine())
            return new QPlainTextEdit(parent);
        return new QLineEdit(parent);
    case CPropertyGridItem::kindNumber: {
        auto* spin = new QSpinBox(parent);
        // QSpinBox starts with a range of 0 to 99 and would clamp a negative or larger value when
        // setEditorData fills it.
        spin->setRange(-1000000000, 1000000000);
        return spin;
    }
    case CPropertyGridItem::kindChoice:
    case CPropertyGridItem::kindOption:
    case CPropertyGridItem::kindBool: {
        auto* combo = new QComboBox(parent);
        // The entries have to match the item's value text, since setEditorData selects by text and
        // setModelData reads the text back.
        if (item->GetKind() == CPropertyGridItem::kindBool) {
            combo->addItems({QStringLiteral("True"), QStringLiteral("False")});
        } else {
            for (const auto& o : item->GetOptions())
                combo->addItem(o.caption);
        }
        return combo;
    }
    case CPropertyGridItem::kindColor: {
        // A colour item with options is picked from its captions like a choice; without options
        // the dialog decides.
        if (!item->GetOptions().empty()) {
            auto* combo = new QComboBox(parent);
            for (const auto& o : item->GetOptions())
                combo->addItem(o.caption);
            return combo;
        }
        // A dialog, run at once; the row keeps no editor.
        const QColor c = QColorDialog::getColor(QColor::fromString(item->GetValue()), parent);
        // A cancelled dialog returns an invalid colour and the value stays. name() gives the
        // "#rrggbb" form, "#ff0000" for pure red, without alpha.
        if (c.isValid())
            m_grid->CommitValue(item, c.name());
        return nullptr;
    }
    case CPropertyGridItem::kindFont: {
        // The dialog works on a copy of the item's record, so the fields not assigned below keep
        // their values and a cancel changes nothing.
        LogFontRecord font = item->GetFontValue();
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, LogFontToQFont(font.lf), parent);
        if (ok) {
            font.lf.SetFaceName(chosen.family());
            // A QFont has either a pixel or a point size, the other reading -1. A negative
            // lfHeight means character height in pixels. Points convert at 96 dpi in whole
            // numbers: 12 pt gives 12 * 96 / 72 = 16, stored as -16, and 11 pt gives 14.
            if (chosen.pixelSize() > 0)
                font.lf.lfHeight = -chosen.pixelSize();
            else if (chosen.pointSize() > 0)
                font.lf.lfHeight = -(chosen.pointSize() * 96 / 72);
            // The weight is reduced to two values; bold() is true above medium, so a demi-bold
            // choice is stored as 700.
            font.lf.lfWeight = chosen.bold() ? 700 : 400;
            font.lf.lfItalic = chosen.italic() ? 1 : 0;
            font.lf.lfUnderline = chosen.underline() ? 1 : 0;
            item->SetFontValue(font);
            // SetFontValue is called without CommitValue, so the change has to be announced here.
            emit m_grid->propertyValueChanged(item);
        }
        return nullptr;
    }
    case CPropertyGridItem::kindDateTime: {
        auto* edit = new QDateTimeEdit(parent);
        edit->setDisplayFormat(item->GetEditFormat().isEmpty() ? QStringLiteral("yyyy/MM/dd HH:mm:ss")
                                                               : item->GetEditFormat());
        return edit;
    }
    case CPropertyGridItem::kindButton:
        // The state flips before the grid is told, so whatever PressInplaceButton runs sees the
        // new state.
        item->SetPressed(!item->IsPressed());
        m_grid->PressInplaceButton(item, 0);
        return nullptr;
    case CPropertyGridItem::kindCategory: break;
    }
    // Kinds without a case of their own, such as the slider, get the base class's editor, chosen
    // by the type of the model's edit data.
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void CPropertyGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    CPropertyGridItem* item = ItemAt(index);
    if (!item)
        return;
    const QString value = item->GetValue();
    // The branch follows the editor's class, not the item's kind, so one combo branch serves
    // choices, options, booleans and colour lists.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(value);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
        text->setPlainText(value);
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(item->GetIntValue());
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentText(value);
    else if (auto* dt = qobject_cast<QDateTimeEdit*>(editor))
        dt->setDateTime(item->GetDateTimeValue().ToQDateTime());
}

void CPropertyGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    CPropertyGridItem* item = ItemAt(index);
    if (!item)
        return;
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        text = line->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        text = plain->toPlainText();
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        text = QString::number(spin->value());
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = combo->currentText();
    else if (auto* dt = qobject_cast<QDateTimeEdit*>(editor)) {
        // A date-time is stored as a value rather than as text, so it skips the comparison below
        // and the signal goes out on each commit, changed or not.
        item->SetDateTimeValue(COleDateTime::FromQDateTime(dt->dateTime()));
        emit m_grid->propertyValueChanged(item);
        return;
    }
    // Closing an editor with its text unchanged commits nothing.
    if (text != item->GetValue())
        m_grid->CommitValue(item, text);
}

QSize CPropertyGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // An item's own height replaces the style's, but the floor of 22 pixels still holds: 18
    // becomes 22, 40 stays 40.
    if (CPropertyGridItem* item = ItemAt(index); item && item->GetHeight() > 0)
        s.setHeight(item->GetHeight());
    return s.expandedTo(QSize(0, 22));
}
