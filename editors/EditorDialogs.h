#pragma once

class CLedDialogFactory;

// Registers the content editors' dialogs with the factory: the rich-text editor
// (LedDialogKind::RichTextEditor).
void RegisterEditorDialogs(CLedDialogFactory& factory);
