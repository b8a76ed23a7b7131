#pragma once

#include <QString>

class CLedCancelToken;

// One lock per serial device. A serial transport or query holds its port's lock from
// before it opens the port until after it has closed it, so commands on one port go
// one after the other, in the order they asked. Waiting has no time limit but ends
// when the waiter's command is cancelled.
class CLedPortLocks
{
public:
    // True once the lock is held; false when the token was cancelled first.
    static bool Acquire(const QString& device, const CLedCancelToken* token);
    // Takes the lock only when nobody holds it or waits for it; false otherwise (the
    // searches skip a busy port instead of waiting behind a transfer).
    static bool TryAcquire(const QString& device);
    static void Release(const QString& device);
    static bool IsHeld(const QString& device);
};
