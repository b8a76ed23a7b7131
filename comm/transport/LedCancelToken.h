#pragma once

#include <atomic>

// A stop request that wakes every wait of one command: channels poll the token's
// descriptor beside their own, and pauses sleep on it. Cancel may be called from
// any thread, any number of times.
class CLedCancelToken
{
public:
    CLedCancelToken();
    ~CLedCancelToken();
    CLedCancelToken(const CLedCancelToken&) = delete;
    CLedCancelToken& operator=(const CLedCancelToken&) = delete;

    void Cancel();
    bool IsCancelled() const { return m_cancelled.load(std::memory_order_acquire); }
    // Readable once Cancel was called; -1 when the descriptor could not be made
    // (waits then fall back to short slices).
    int Fd() const { return m_fd; }

    // Sleeps up to ms; false when the sleep was cut short by Cancel.
    bool Sleep(int ms) const;

private:
    std::atomic<bool> m_cancelled{false};
    int m_fd = -1;
};

// Sleeps on a token that may be null (then a plain sleep). False when cancelled.
bool LedSleep(const CLedCancelToken* token, int ms);
