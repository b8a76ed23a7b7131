#pragma once

class CLedDialogFactory;

// Registers the card settings' dialogs (card search, online terminals) with the factory, and
// where the card search hands what it found on to (the screen-parameter dialog, the found-card
// link), through that factory.
void RegisterSettingsDialogs(CLedDialogFactory& factory);
