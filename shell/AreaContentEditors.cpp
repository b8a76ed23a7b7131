#include "shell/AreaContentEditors.h"

#include <QFileDialog>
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

QString CAreaContentEditors::EditTable(CLedAreaObj*, const QString&, int, int)
{
    return QString();
}
