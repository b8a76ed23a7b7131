#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The PC's public address as a web page reports it. The page's address is a setting
// ([Network] PublicIpUrl); only an HTTPS address is used.
class CLedPublicIp
{
public:
    // The setting as a URL; empty (invalid) unless it is an https address with a host.
    static QUrl UsableUrl(const QString& setting);
    // The address a page reports: the quoted text after "var ip = '" on the first line that
    // holds it, or a body that is nothing but an address. Empty unless that is an IPv4
    // address.
    static QString Parse(const QByteArray& body);
    // How long the request may take.
    static constexpr int kTimeoutMs = 10000;
    // The most of the page that is read.
    static constexpr qint64 kMaxBodyBytes = 64 * 1024;
};
