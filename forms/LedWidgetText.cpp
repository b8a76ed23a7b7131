/*
 * Puts string-table texts on widgets and keeps their ids as dynamic properties on the objects
 * themselves, so ApplyTexts can walk a widget tree and load the texts again in another language.
 * SetTextId and SetToolTipId store an id and apply it through the same helpers as that walk.
 * SetCommandText stores no such id, so it must be called again to renew an action's texts.
 */
#include "forms/LedWidgetText.h"

#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QToolBar>

namespace {

// The names of the dynamic properties that carry the ids.
const char* const kTextId = "textId";
const char* const kToolTipId = "toolTipId";
const char* const kTextIds = "textIds";

int PropertyId(const QObject* o, const char* name)
{
    bool ok = false;
    // A missing property gives an invalid QVariant, whose toInt fails, so it reads as -1 and not
    // as id 0.
    const int id = o->property(name).toInt(&ok);
    return ok ? id : -1;
}

void ApplyText(QObject* o, int textId)
{
    if (auto* a = qobject_cast<QAction*>(o)) {
        // "text\ntool-tip", as command texts are written.
        const QStringList parts = LoadStr(textId).split(QLatin1Char('\n'));
        a->setText(parts.value(0));
        // A text with no second part leaves the present tool-tip alone.
        if (parts.size() > 1)
            a->setToolTip(parts.value(1));
        return;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return;
    const QString text = LoadStr(textId);
    if (auto* m = qobject_cast<QMenu*>(w))
        m->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else
        w->setWindowTitle(text); // toolbars, dock widgets, dialogs
    // The items that show or hide a toolbar or pane carry its title.
    if (auto* bar = qobject_cast<QToolBar*>(w))
        bar->toggleViewAction()->setText(text);
    else if (auto* dock = qobject_cast<QDockWidget*>(w))
        dock->toggleViewAction()->setText(text);
}

void ApplyToolTip(QObject* o, int textId)
{
    if (auto* a = qobject_cast<QAction*>(o))
        a->setToolTip(LoadStr(textId));
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setToolTip(LoadStr(textId));
}

void ApplyItemTexts(QComboBox* combo)
{
    // Renaming items in place keeps the selection and the item data. With three ids and five
    // items, the last two items keep their texts; a combo without ids is left unchanged.
    const QVariantList ids = combo->property(kTextIds).toList();
    for (int i = 0; i < ids.size() && i < combo->count(); ++i)
        combo->setItemText(i, LoadStr(ids.at(i).toInt()));
}

} // namespace

void SetTextId(QObject* object, int textId)
{
    object->setProperty(kTextId, textId);
    ApplyText(object, textId);
}

void SetToolTipId(QObject* object, int textId)
{
    object->setProperty(kToolTipId, textId);
    ApplyToolTip(object, textId);
}

void SetItemTextIds(QComboBox* combo, const QList<int>& textIds)
{
    QVariantList ids;
    for (int id : textIds)
        ids << id;
    combo->setProperty(kTextIds, ids);
    const QSignalBlocker quiet(combo); // filling a list is no choice of the user
    // Emptying the list first makes item i belong to id i, the match ApplyItemTexts relies on.
    combo->clear();
    for (int id : textIds)
        combo->addItem(LoadStr(id));
}

int TextIdOf(const QObject* object)
{
    return object ? PropertyId(object, kTextId) : -1;
}

void ApplyTexts(QWidget* root)
{
    if (!root)
        return;
    // findChildren goes through all levels but leaves out the root itself, so that is added. The
    // list holds plain pointers: a RetranslateUi called below must not delete objects still to be
    // visited.
    QList<QObject*> objects = root->findChildren<QObject*>();
    objects.prepend(root);
    for (QObject* o : objects) {
        if (const int textId = PropertyId(o, kTextId); textId >= 0)
            ApplyText(o, textId);
        // The tool-tip comes after the text because an action's text can bring a tool-tip of its
        // own, which the separate id then overrides.
        if (const int tipId = PropertyId(o, kToolTipId); tipId >= 0)
            ApplyToolTip(o, tipId);
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(w))
            ApplyItemTexts(combo);
        // The root is left out so that its own RetranslateUi can call ApplyTexts on itself without
        // endless recursion. The look-up finds only methods known to the meta-object, such as
        // slots and Q_INVOKABLE ones.
        if (w != root && w->metaObject()->indexOfMethod("RetranslateUi()") >= 0)
            QMetaObject::invokeMethod(w, "RetranslateUi", Qt::DirectConnection);
    }
}

void SetCommandText(QAction* action, int commandId)
{
    const QStringList parts = LoadStr(commandId).split(QLatin1Char('\n'));
    // Here the label is the second part, the reverse of ApplyText: "Save the file\nSave" gives the
    // label "Save" and the tip "Save the file". A text with one part serves as both.
    action->setText(parts.value(1, parts.value(0)));
    action->setToolTip(parts.value(0));
    action->setStatusTip(parts.value(0));
}

QAction* AddCommandAction(QToolBar* bar, int commandId, const char* theme)
{
    QAction* a = bar->addAction(QIcon::fromTheme(QString::fromLatin1(theme)), QString());
    // Command 105 gets the name "cmd105", by which findChild can find it; the data carries the
    // number itself for a handler.
    a->setObjectName(QStringLiteral("cmd%1").arg(commandId));
    a->setData(commandId);
    SetCommandText(a, commandId);
    return a;
}
