#include "editors/EditorDialogs.h"

#include "forms/LedDialogFactory.h"

void RegisterEditorDialogs(CLedDialogFactory&)
{}
