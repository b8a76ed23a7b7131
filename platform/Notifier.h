#pragma once

#include <QString>
#include <QVariantMap>

// How worker threads (commands, watchers, searches, the USB save) report to the UI.
// Every call carries the id of the screen it is about, never a pointer. The GUI
// implementation queues these to the UI thread; the test implementation records them.
// Implementations must be callable from any thread.
class INotifier
{
public:
    virtual ~INotifier() = default;
    virtual void CmdStatus(int screenId, const QString& text) = 0; // WM_LED_CMDSTATUS
    virtual void Progress(int screenId, int count, int total) = 0; // WM_LED_PROGRESS
    virtual void StatusCode(int screenId, int code) = 0;           // WM_LED_STATUSCODE (0..25)
    virtual void CardFound(const QVariantMap& card) = 0;           // WM_LED_CARDFOUND
    virtual void SendLog(int screenId, const QString& text) = 0;   // WM_LED_SENDLOG
};

// The process-wide notifier; a do-nothing one until the application or a test sets one.
INotifier* GetNotifier();
void SetNotifier(INotifier* notifier); // not owned; null restores the do-nothing one
