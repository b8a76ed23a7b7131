#include "shell/ShellIcons.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>

namespace {

QIcon Drawn(const QColor& fill, const QString& letter, int size = 16)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(fill.darker(150));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(size * 2 / 3);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
    return QIcon(pm);
}

} // namespace

namespace ShellIcons {

QIcon Themed(const QString& themeName, const QString& fallbackLetter)
{
    return QIcon::fromTheme(themeName, Drawn(QColor(70, 110, 170), fallbackLetter));
}

QIcon Node(int index)
{
    static const struct
    {
        QColor color;
        const char* letter;
    } kNodes[] = {
        {QColor(30, 30, 30), "S"},   {QColor(40, 120, 200), "P"},  {QColor(200, 40, 40), "T"},
        {QColor(40, 160, 80), "I"},  {QColor(160, 60, 200), "A"},  {QColor(220, 140, 0), "C"},
        {QColor(0, 150, 160), "D"},  {QColor(120, 90, 40), "N"},   {QColor(230, 80, 20), "℃"},
        {QColor(30, 100, 220), "%"}, {QColor(110, 110, 110), "~"}, {QColor(200, 0, 120), "F"},
        {QColor(220, 0, 0), "!"},
    };
    if (index < 0 || index >= int(std::size(kNodes)))
        index = 0;
    static QIcon cache[std::size(kNodes)];
    if (cache[index].isNull())
        cache[index] = Drawn(kNodes[index].color, QString::fromUtf8(kNodes[index].letter));
    return cache[index];
}

QIcon App()
{
    QIcon icon = QIcon::fromTheme(QStringLiteral("korvelantis"));
    if (!icon.isNull())
        return icon;
    return Drawn(QColor(200, 20, 20), QStringLiteral("K"), 64);
}

} // namespace ShellIcons
