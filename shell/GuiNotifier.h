#pragma once

#include "platform/Notifier.h"

#include <QObject>

// The notifier of the running program: callable from any thread, it turns every report
// into a queued signal handled on the UI thread. Signals carry screen ids and texts by
// value, never pointers into a worker's objects.
class CGuiNotifier : public QObject, public INotifier
{
    Q_OBJECT
public:
    explicit CGuiNotifier(QObject* parent = nullptr);

    void CmdStatus(int screenId, const QString& text) override;
    void Progress(int screenId, int count, int total) override;
    void StatusCode(int screenId, int code) override;
    void CardFound(const QVariantMap& card) override;
    void SendLog(int screenId, const QString& text) override;

signals:
    void cmdStatus(int screenId, QString text);
    void progress(int screenId, int count, int total);
    void statusCode(int screenId, int code);
    void cardFound(QVariantMap card);
    void sendLog(int screenId, QString text);
};
