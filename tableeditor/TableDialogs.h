#pragma once

class CLedAreaObj;
class CLedDialogFactory;
class CLedScreenGridEditDlg;

// Registers the table dialogs with the factory: the table editor (LedDialogKind::TableEditor).
void RegisterTableDialogs(CLedDialogFactory& factory);

// Places a content editor of an area below the area's preview window, or in the middle of the
// screen when the window lies near an edge of the screen.
void PlaceTableEditor(CLedScreenGridEditDlg& dlg, const CLedAreaObj* area);
