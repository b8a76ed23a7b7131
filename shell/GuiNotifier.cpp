#include "shell/GuiNotifier.h"

CGuiNotifier::CGuiNotifier(QObject* parent) : QObject(parent)
{}

// Emitting from a worker thread reaches receivers of the UI thread as queued calls
// (the receivers connect with Qt::QueuedConnection).
void CGuiNotifier::CmdStatus(int screenId, const QString& text)
{
    emit cmdStatus(screenId, text);
}

void CGuiNotifier::Progress(int screenId, int count, int total)
{
    emit progress(screenId, count, total);
}

void CGuiNotifier::StatusCode(int screenId, int code)
{
    emit statusCode(screenId, code);
}

void CGuiNotifier::CardFound(const QVariantMap& card)
{
    emit cardFound(card);
}

void CGuiNotifier::SendLog(int screenId, const QString& text)
{
    emit sendLog(screenId, text);
}
