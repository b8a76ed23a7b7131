#pragma once

class CLedDialogFactory;

// Registers the content editors' dialogs with the factory (none yet).
void RegisterEditorDialogs(CLedDialogFactory& factory);
