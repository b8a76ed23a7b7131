/*
 * Ties two kinds of dialog request to the editors that serve them. Each handler builds its dialog
 * on the stack, fills it from the request, runs it and writes results back through the request's
 * optional pointers. The return code tells whether a usable file exists afterwards, not how the
 * dialog was closed.
 */
#include "editors/EditorDialogs.h"

#include "editors/LedAviEditDlg.h"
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
        // Capturing r by reference holds because the dialog, and this connection with it, ends
        // before the handler returns.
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
        // Unlike the path, the alignment is handed back even when the result is kCancel.
        if (r.textVAlign)
            *r.textVAlign = dlg.GetVAlign();
        return exists ? int(CLedDialogFactory::kOk) : int(CLedDialogFactory::kCancel);
    });
    factory.Register(LedDialogKind::AnimationEditor, [](const LedDialogRequest& r) {
        CLedAviEditDlg editor(r.parent);
        editor.m_bSaveOnClose = r.newFile;
        // A new file is not loaded: only its path is set, and closing writes it if the user
        // changed something.
        editor.SetFile(r.filePath ? *r.filePath : QString(), !r.newFile);
        editor.SetSize(r.formatSize.width(), r.formatSize.height());
        CLedAviEditDlg::Run(editor);
        const QString saved = editor.GetFilePath();
        if (r.filePath)
            *r.filePath = saved;
        return QFileInfo(saved).isFile() ? int(CLedDialogFactory::kOk) : int(CLedDialogFactory::kCancel);
    });
}
