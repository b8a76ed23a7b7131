#pragma once

#include <QList>
#include <functional>

class QAction;
class QObject;
class QToolBar;
class QWidget;

// One row of a view's command table, as the main window keeps its commands in one table
// (shell/MainCommands): a command with its id (the string-table id of its "tool-tip\ncaption"
// texts), its theme icon, what triggering it does, whether it is checkable, and the toolbar it
// sits on. A row may also put a separator, or a control of the view's own (a font list, a spin
// box), on its toolbar; the rows of a toolbar are shown in table order.
struct ToolCommand
{
    enum : int
    {
        kSeparator = -1, // a separator on `bar`
        kControl = -2,   // `control` on `bar`
    };

    int id = 0;
    const char* icon = "";
    std::function<void()> handler; // none: the view connects the action itself
    bool checkable = false;
    int bar = 0;
    QWidget* control = nullptr;
};

// The one toolbar builder of the views: fills `bars` (indexed by a row's `bar`) from `table` and
// returns the commands' actions in table order. Each action carries its texts by id
// (SetCommandText), its id as data and its object name "cmd<id>" (AddCommandAction); its
// handler runs while `context` lives.
QList<QAction*> BuildToolBars(const QList<ToolCommand>& table, const QList<QToolBar*>& bars,
                              QObject* context);
// The action of command `id` on the bars; null when there is none.
QAction* FindToolCommand(const QList<QToolBar*>& bars, int id);
// Puts the current language's texts on the commands of the bars again.
void RetranslateToolBars(const QList<QToolBar*>& bars);
