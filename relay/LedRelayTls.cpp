/*
 * Builds the TLS configuration of the relay's listening side from a PEM certificate and key. Load
 * reads and parses both files, lets KeyMatches compare them through OpenSSL, then takes its suites
 * from ForwardSecretCiphers. The caller's config is assigned only once every check has passed, so
 * a false return leaves it as it was.
 */
#include "relay/LedRelayTls.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslCipher>
#include <QSslKey>
#include <QSslSocket>
#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace {

// Whether the PEM key is the private half of the PEM certificate's public key.
bool KeyMatches(const QByteArray& certPem, const QByteArray& keyPem)
{
    // The BIO reads the array in place without copying it, so both arrays must outlive the BIOs.
    std::unique_ptr<BIO, decltype(&BIO_free)> cb(BIO_new_mem_buf(certPem.constData(), int(certPem.size())),
                                                 &BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> kb(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())),
                                                 &BIO_free);
    if (!cb || !kb)
        return false;
    std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_bio_X509(cb.get(), nullptr, nullptr, nullptr),
                                                     &X509_free);
    // An empty passphrase: an encrypted key is not read (nor could the relay use it).
    char empty[1] = {0};
    // With no callback, OpenSSL takes the last argument as the passphrase; a null there would make
    // it prompt on the terminal for an encrypted key.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(kb.get(), nullptr, nullptr, empty), &EVP_PKEY_free);
    return cert && key && X509_check_private_key(cert.get(), key.get()) == 1;
}

} // namespace

QList<QSslCipher> CLedRelayTls::ForwardSecretCiphers()
{
    QList<QSslCipher> out;
    for (const QSslCipher& c : QSslConfiguration::supportedCiphers()) {
        // TLS 1.3 suite names carry no key exchange, so the ECDHE- test would reject them; the
        // protocol alone admits them.
        const bool tls13 = c.protocol() == QSsl::TlsV1_3;
        const QString enc = c.encryptionMethod();
        const bool aead = enc.contains(QLatin1String("GCM")) || enc.contains(QLatin1String("CHACHA20"));
        // ECDHE-RSA-AES128-GCM-SHA256 passes. ECDHE-RSA-AES128-SHA256 fails for want of
        // authenticated encryption, and AES128-GCM-SHA256 for its RSA key exchange.
        const bool ecdhe12 = c.protocol() == QSsl::TlsV1_2 &&
                             c.keyExchangeMethod() == QLatin1String("ECDH") &&
                             c.name().startsWith(QLatin1String("ECDHE-")) && aead;
        if (tls13 || ecdhe12)
            out << c;
    }
    return out;
}

bool CLedRelayTls::Load(const QString& certFile, const QString& keyFile, QSslConfiguration& config,
                        QString& error)
{
    QFile cf(certFile), kf(keyFile);
    if (!cf.open(QIODevice::ReadOnly) || !kf.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("the certificate or its key cannot be read");
        return false;
    }
    const QByteArray certPem = cf.readAll();
    const QByteArray keyPem = kf.readAll();
    const QSslCertificate cert(certPem, QSsl::Pem);
    // QSslKey must be told the algorithm, so RSA is tried first, then elliptic curve; a key that
    // is null under both is refused.
    QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    if (cert.isNull() || key.isNull()) {
        error = QStringLiteral("the certificate or its key is not valid PEM");
        return false;
    }
    // Parsing does not compare the two; without this step a mismatch would show only when a client
    // connects.
    if (!KeyMatches(certPem, keyPem)) {
        error = QStringLiteral("the key does not belong to the certificate");
        return false;
    }
    const QList<QSslCipher> ciphers = ForwardSecretCiphers();
    if (ciphers.isEmpty()) {
        error = QStringLiteral("the TLS library offers no forward-secret suite");
        return false;
    }
    config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(cert);
    config.setPrivateKey(key);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setCiphers(ciphers);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    return true;
}
