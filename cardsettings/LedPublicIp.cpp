/*
 * Turns a configured page address into a URL fit to request and picks an IPv4 address out of the
 * page's reply, giving an empty result for whatever fails a check.
 */
#include "cardsettings/LedPublicIp.h"

#include "cardsettings/LedNetInput.h"

#include <QStringList>

QUrl CLedPublicIp::UsableUrl(const QString& setting)
{
    // Strict mode rejects malformed text instead of repairing it.
    const QUrl url(setting.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty())
        return QUrl();
    return url;
}

QString CLedPublicIp::Parse(const QByteArray& body)
{
    // The cut comes before decoding, so text past the limit is not seen.
    const QString text = QString::fromUtf8(body.left(kMaxBodyBytes));
    QString candidate;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QLatin1String marker("var ip = '");
        const qsizetype at = line.indexOf(marker);
        if (at < 0)
            continue;
        // The quoted text after the marker.
        const qsizetype start = at + marker.size();
        const qsizetype end = line.indexOf(QLatin1Char('\''), start);
        candidate = end < 0 ? QString() : line.mid(start, end - start);
        // An empty or unclosed quote ends the parse; the whole-body fallback below is not tried.
        if (candidate.isEmpty())
            return QString();
        break;
    }
    if (candidate.isEmpty())
        candidate = text.trimmed();
    LedIpv4 address{};
    if (!CLedNetInput::ParseIpv4(candidate.trimmed(), &address))
        return QString();
    return CLedNetInput::Ipv4Text(address);
}
