#pragma once

class CLedDialogFactory;

// Registers the content editors' dialogs with the factory: the rich-text editor
// (LedDialogKind::RichTextEditor) and the animated-text editor (LedDialogKind::AnimationEditor).
void RegisterEditorDialogs(CLedDialogFactory& factory);
