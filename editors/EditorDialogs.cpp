#include "editors/EditorDialogs.h"

#include "editors/LedScreenRichEditDlg.h"
#include "forms/LedDialogFactory.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedAreaObj.h"

#include <QFileInfo>

void RegisterEditorDialogs(CLedDialogFactory& factory)
{
    factory.Register(LedDialogKind::RichTextEditor, [](const LedDialogRequest& r) {
        CLedScreenRichEditDlg dlg(r.area, r.parent);
        dlg.SetFilePath(r.filePath ? *r.filePath : QString());
        if (r.formatSize.isValid())
            dlg.SetFormatSize(r.formatSize);
        if (r.textVAlign)
            dlg.SetVAlign(*r.textVAlign);
        if (r.hasEditorPos)
            dlg.SetPosition(r.editorPos);
        QObject::connect(&dlg, &CLedScreenRichEditDlg::documentSaved, &dlg, [&r](const QString& saved) {
            if (r.onSaved)
                r.onSaved(saved);
        });
        dlg.exec();
        // The area shows its play list again.
        dlg.EndRichPreview();
        if (r.area && r.area->m_pPreviewWnd)
            r.area->m_pPreviewWnd->RefreshContent();
        const QString saved = dlg.GetFilePath();
        const bool exists = !saved.isEmpty() && QFileInfo::exists(saved) && !dlg.IsProtected();
        if (r.filePath && exists)
            *r.filePath = saved;
        if (r.textVAlign)
            *r.textVAlign = dlg.GetVAlign();
        return exists ? int(CLedDialogFactory::kOk) : int(CLedDialogFactory::kCancel);
    });
}
