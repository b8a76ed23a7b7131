/*
 * Keeps the process-wide notifier in one atomic pointer; GetNotifier answers null with a
 * do-nothing instance, so callers need no null check.
 */
#include "platform/Notifier.h"

#include <atomic>

namespace {
class NullNotifier : public INotifier
{
public:
    void CmdStatus(int, const QString&) override {}
    void Progress(int, int, int) override {}
    void StatusCode(int, int) override {}
    void CardFound(const QVariantMap&) override {}
    void SendLog(int, const QString&) override {}
};

NullNotifier g_nullNotifier;
std::atomic<INotifier*> g_notifier{nullptr};
} // namespace

INotifier* GetNotifier()
{
    INotifier* n = g_notifier.load(std::memory_order_acquire);
    return n ? n : &g_nullNotifier;
}

void SetNotifier(INotifier* notifier)
{
    // Release pairs with the acquire load: a thread that sees the pointer also sees the object's
    // earlier set-up.
    g_notifier.store(notifier, std::memory_order_release);
}
