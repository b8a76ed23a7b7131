#pragma once

#include <QByteArray>
#include <QList>

class CLedScreenObj;
class CLedScreenObjList;

// Sharing a screen's programs with other screens: the logic behind the share command,
// free of widgets. Programs are copied through the clipboard form of the source screen,
// so each target gets programs of its own.
namespace ProgramShare {

// The screens of the list whose tree mark is set, oldest first, without the source.
QList<CLedScreenObj*> MarkedTargets(CLedScreenObjList& list, const CLedScreenObj* source);

// Moves the programs of `from` into `target`, oldest first: each is named with the word for
// a program followed by the target's program count, belongs to the target, is unlocked and
// goes to the head of its list. Past the target's program limit the rest are deleted.
// Returns how many were refused.
int MoveProgramsToScreen(CLedScreenObj& from, CLedScreenObj& target);

// Copies the programs of the screen whose clipboard form is `sourceData` into `target`
// (after deleting the target's own programs when `replace`). Returns how many programs the
// limit refused, or -1 (target unchanged) when the data is not a screen.
int ShareInto(const QByteArray& sourceData, CLedScreenObj& target, bool replace);

} // namespace ProgramShare
