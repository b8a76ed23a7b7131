#pragma once

#include <QSslConfiguration>
#include <QString>

// The relay's TLS set-up for its client port: the certificate and its private key (PEM), TLS
// 1.2 or later, and only forward-secret suites: TLS 1.3's, and TLS 1.2's with an ephemeral
// elliptic-curve key exchange (ECDHE) and authenticated encryption (GCM, ChaCha20-Poly1305).
class CLedRelayTls
{
public:
    // Loads the pair into `config` (server side, no client certificates asked for). False,
    // with `error` saying why (never a key's content), when a file cannot be read, is not PEM,
    // or the key does not belong to the certificate.
    static bool Load(const QString& certFile, const QString& keyFile, QSslConfiguration& config,
                     QString& error);
    // The suites the relay offers, from those the TLS library supports.
    static QList<QSslCipher> ForwardSecretCiphers();
};
