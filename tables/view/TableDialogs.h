#pragma once

class CLedDialogFactory;

// Registers the table dialogs with the factory (none yet).
void RegisterTableDialogs(CLedDialogFactory& factory);
