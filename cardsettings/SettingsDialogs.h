#pragma once

class CLedDialogFactory;

// Registers the card settings' dialogs with the factory (card search, online terminals, card
// network settings, MAC address, the PC's own address, communication parameters, GPRS server,
// voice and screen test), and where the card search hands what it found on to (the
// screen-parameter dialog, the found-card link), through that factory.
void RegisterSettingsDialogs(CLedDialogFactory& factory);
