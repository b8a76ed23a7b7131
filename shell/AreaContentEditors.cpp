#include "shell/AreaContentEditors.h"

#include "forms/LedDialogFactory.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

QString CAreaContentEditors::DialogFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList lines;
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
    return QFileDialog::getOpenFileName(m_pParent, title, folder, DialogFilter(filter));
}

QString CAreaContentEditors::EditRichText(CLedAreaObj*, const QString&, int, int)
{
    return QString();
}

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
