/*
 * Turns a command table into toolbar actions, then finds or retexts them by the id each action
 * carries as data. Only the building needs the table; the other two functions work from the bars.
 */
#include "forms/CommandTable.h"

#include "forms/LedWidgetText.h"

#include <QAction>
#include <QToolBar>

QList<QAction*> BuildToolBars(const QList<ToolCommand>& table, const QList<QToolBar*>& bars, QObject* context)
{
    QList<QAction*> actions;
    for (const ToolCommand& row : table) {
        // value() yields null for an index outside the list, so a row naming no existing bar is
        // skipped.
        QToolBar* bar = bars.value(row.bar);
        if (!bar)
            continue;
        if (row.id == ToolCommand::kSeparator) {
            bar->addSeparator();
            continue;
        }
        if (row.id == ToolCommand::kControl) {
            if (row.control)
                bar->addWidget(row.control);
            continue;
        }
        QAction* a = AddCommandAction(bar, row.id, row.icon ? row.icon : "");
        if (row.checkable)
            a->setCheckable(true);
        // The handler is copied into the connection, so the table may be discarded after the
        // build.
        if (row.handler)
            QObject::connect(a, &QAction::triggered, context, [handler = row.handler] { handler(); });
        actions << a;
    }
    return actions;
}

// Pass a positive id: a separator has no data and reads as 0.
QAction* FindToolCommand(const QList<QToolBar*>& bars, int id)
{
    for (QToolBar* bar : bars)
        for (QAction* a : bar->actions())
            if (a->data().toInt() == id)
                return a;
    return nullptr;
}

void RetranslateToolBars(const QList<QToolBar*>& bars)
{
    for (QToolBar* bar : bars) {
        for (QAction* a : bar->actions()) {
            const int id = a->data().toInt();
            if (id <= 0)
                continue;
            SetCommandText(a, id);
        }
    }
}
