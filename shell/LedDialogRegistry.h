#pragma once

class CLedDialogFactory;

// Registers the shell's own dialogs (about, tips, close option, options) and the card-type
// search of the single-screen card search.
void RegisterShellDialogs(CLedDialogFactory& factory);
// Registers every dialog the program has with the main window's factory: the shell's, the card
// settings', the content editors' and the tables'.
void RegisterDialogs(CLedDialogFactory& factory);
