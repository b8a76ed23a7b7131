#pragma once

class CLedDialogFactory;

// Registers every dialog the program has with the main window's factory. A part of the
// program that builds one of the factory's dialogs adds its opener here.
void RegisterDialogs(CLedDialogFactory& factory);
