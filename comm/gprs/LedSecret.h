#pragma once

#include <QByteArray>

// Secrets of our GPRS links (client credentials, terminal secrets) compared so that the time
// taken tells nothing about them: both sides are hashed and the digests compared without
// stopping at the first difference, so neither a matching prefix nor the length shows.
class CLedSecret
{
public:
    // Whether the presented secret is the expected one; an empty expected secret matches
    // nothing (a terminal or user without a secret is never admitted).
    static bool Same(const QByteArray& presented, const QByteArray& expected);
};
