/*
 * Opens the table editor for a dialog request and chooses its place on the screen. The registered
 * handler runs the whole life of one editor: it picks the path, positions the dialog, connects the
 * saving and blocks in exec until the editor closes. The path and the result then go back to the
 * requester.
 */
#include "tableeditor/TableDialogs.h"

#include "forms/LedDialogFactory.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedAreaObj.h"
#include "model/TableDocument.h"
#include "tableeditor/LedScreenGridEditDlg.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void PlaceTableEditor(CLedScreenGridEditDlg& dlg, const CLedAreaObj* area)
{
    const auto* window = area ? dynamic_cast<const QWidget*>(area->m_pPreviewWnd) : nullptr;
    if (!window || !window->isVisible())
        return; // beside the parent, as dialogs open
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect full = screen->availableGeometry();
    const QRect w(window->mapToGlobal(QPoint(0, 0)), window->size());
    const int clientHeight = window->height();
    // A window at left 100 on a screen starting at 0 fails the first test (100 - 200 < 0), so the
    // editor is centred: on 1920 x 1080 its corner lands at 660, 340. Otherwise the area's height
    // counts, not the window's: top 100, window height 80 and area height 64 give 179 + 64 - 80 =
    // 163.
    if (w.left() - 200 < full.left() || w.left() + 200 > full.right() || w.bottom() - 50 < full.top() ||
        w.top() + 300 > full.bottom())
        dlg.SetPosition(full.left() + full.width() / 2 - 300, full.top() + full.height() / 2 - 200);
    else
        dlg.SetPosition(w.left(), w.bottom() + area->m_nHeight - clientHeight);
}

void RegisterTableDialogs(CLedDialogFactory& factory)
{
    factory.Register(LedDialogKind::TableEditor, [](const LedDialogRequest& r) {
        CLedScreenGridEditDlg dlg(r.parent, r.area);
        // The path is both input and output: absent or empty means a new table, and after exec the
        // editor's final path is written back, since saving under another name changes it.
        QString path = r.filePath ? *r.filePath : QString();
        if (path.isEmpty())
            path = CTableDocument::NewTablePath();
        dlg.SetFilePath(path);
        PlaceTableEditor(dlg, r.area);
        // Each save brings the area's play list in step: the entry renders the table again, a
        // new table joins the list once (done by the caller when it says it keeps the list).
        if (r.area && !r.callerKeepsPlayList)
            dlg.Document().KeepPlayList();
        // Capturing the request by reference holds because exec blocks, so the dialog is gone
        // before the request is.
        QObject::connect(&dlg, &CLedScreenGridEditDlg::tableSaved, &dlg, [&r](const QString& saved) {
            if (r.onSaved)
                r.onSaved(saved);
        });
        dlg.exec();
        if (r.filePath)
            *r.filePath = dlg.GetFilePath();
        // The file on disk decides the result, not the way the dialog was closed: cancelling still
        // yields kOk when the file exists.
        return QFileInfo::exists(dlg.GetFilePath()) ? int(CLedDialogFactory::kOk)
                                                    : int(CLedDialogFactory::kCancel);
    });
}
