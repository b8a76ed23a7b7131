#include "comm/gprs/LedSecret.h"

#include <QCryptographicHash>

bool CLedSecret::Same(const QByteArray& presented, const QByteArray& expected)
{
    const QByteArray a = QCryptographicHash::hash(presented, QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected, QCryptographicHash::Sha256);
    unsigned diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= unsigned(uint8_t(a[i]) ^ uint8_t(b[i]));
    // The empty check does not depend on the presented secret.
    return (diff == 0) & !expected.isEmpty();
}
