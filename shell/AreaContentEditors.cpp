/*
 * Opens a file dialog or a content editor for an area and returns the path of the resulting file.
 * Both editors work through a request holding pointers to local variables, which the factory's
 * dialog can change before Open returns. An empty string means no factory is set or no file exists
 * at the final path.
 */
#include "shell/AreaContentEditors.h"

#include "forms/FileDialogs.h"
#include "forms/LedDialogFactory.h"
#include "model/LedAreaObj.h"
#include "model/LedFileItem.h"

#include <QFileInfo>
#include <QStringList>

QString CAreaContentEditors::DialogFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList lines;
    // Takes the parts in pairs: "Images|*.bmp;*.png||" splits into four, the last two empty and
    // skipped, leaving "Images (*.bmp *.png)". An odd part at the end is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString caption = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns.append(p.trimmed());
        if (caption.isEmpty() && patterns.isEmpty())
            continue;
        lines.append(patterns.isEmpty()
                         ? caption
                         : QStringLiteral("%1 (%2)").arg(caption, patterns.join(QLatin1Char(' '))));
    }
    return lines.join(QStringLiteral(";;"));
}

QString CAreaContentEditors::ChooseFile(const QString& title, const QString& filter, const QString& folder)
{
    return FileDialogs::OpenFileName(m_pParent, title, folder, DialogFilter(filter));
}

QString CAreaContentEditors::EditRichText(CLedAreaObj* area, const QString& path, int width, int height)
{
    if (!m_pFactory)
        return QString();
    LedDialogRequest request;
    request.parent = m_pParent;
    request.area = area;
    // Starts as the old path, so an editor that leaves it alone returns that path again if the
    // file exists.
    QString saved = path;
    request.filePath = &saved;
    request.formatSize = QSize(width, height);
    // The entry's pages keep the vertical alignment chosen in the editor.
    CLedFileItem* entry = nullptr;
    // The loop runs to the end, so with duplicate paths the last entry is used.
    if (area && !path.isEmpty())
        for (CLedFileItem* item : area->m_fileList.m_items)
            if (item->m_strPath == path)
                entry = item;
    int vAlign = entry ? entry->m_nVAlign : 0;
    request.textVAlign = &vAlign;
    m_pFactory->Open(LedDialogKind::RichTextEditor, request);
    // The editor was given the area, so the entry is looked up again before writing, in case it
    // left the list meanwhile.
    if (entry && area->m_fileList.IndexOf(entry) >= 0)
        entry->m_nVAlign = vAlign;
    return QFileInfo::exists(saved) ? saved : QString();
}

// The size is ignored: the table request carries no format size.
QString CAreaContentEditors::EditTable(CLedAreaObj* area, const QString& path, int, int)
{
    if (!m_pFactory)
        return QString();
    LedDialogRequest request;
    request.parent = m_pParent;
    request.area = area;
    QString saved = path;
    request.filePath = &saved;
    m_pFactory->Open(LedDialogKind::TableEditor, request);
    return QFileInfo::exists(saved) ? saved : QString();
}
