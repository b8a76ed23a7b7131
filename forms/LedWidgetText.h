#pragma once

#include <QList>

class QAction;
class QComboBox;
class QObject;
class QToolBar;
class QWidget;

// The language convention on widgets: a window names the string-table ids of its texts
// instead of the texts, and ApplyTexts puts the current language's texts on it again after
// a language switch.
//
// An action, menu, toolbar, dock widget, label, button, group box or window carries the id of
// its text (an action's text may be "text\ntool-tip"), any widget or action the id of its
// tool-tip, and a combo box the ids of its items. A widget whose texts need more than that has
// an invokable RetranslateUi(), which ApplyTexts calls.

// Sets the object's text by id now and keeps the id for ApplyTexts.
void SetTextId(QObject* object, int textId);
// The same for the tool-tip.
void SetToolTipId(QObject* object, int textId);
// Fills the combo box with the texts of `textIds` (replacing its items) and keeps the ids.
void SetItemTextIds(QComboBox* combo, const QList<int>& textIds);
// The text id an object carries; -1 when it has none.
int TextIdOf(const QObject* object);
// Puts the current texts on `root` and every object below it, by the ids they carry.
void ApplyTexts(QWidget* root);

// Editor commands written "tool-tip\ncaption": puts the current language's caption on the action
// and the part before the line feed in its tool-tip and status tip.
void SetCommandText(QAction* action, int commandId);
// Adds command `commandId` to `bar` with the theme icon `theme`, its texts and the id as the
// action's data and object name "cmd<id>".
QAction* AddCommandAction(QToolBar* bar, int commandId, const char* theme);
