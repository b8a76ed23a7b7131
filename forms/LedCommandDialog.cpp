#include "forms/LedCommandDialog.h"

#include <QCloseEvent>
#include <vector>

CLedCommandDialog::CLedCommandDialog(QWidget* parent) : CLedDialog(parent)
{}

// The list stops every command that still runs, before the controls go.
CLedCommandDialog::~CLedCommandDialog() = default;

bool CLedCommandDialog::IsBusy() const
{
    if (m_bWorking.load())
        return true;
    for (const ILedOwnedCommand* c : m_commands) {
        if (!c->IsDone())
            return true;
    }
    return false;
}

void CLedCommandDialog::DeleteCommandsOf(int screenId)
{
    std::vector<ILedOwnedCommand*> drop;
    for (ILedOwnedCommand* c : m_commands) {
        if (c->GetScreenId() == screenId)
            drop.push_back(c);
    }
    // Deleting a command stops it and waits for its thread: nothing writes the screen after.
    for (ILedOwnedCommand* c : drop)
        m_commands.Delete(c);
}

void CLedCommandDialog::accept()
{
    if (!CanClose()) {
        OnCloseRefused();
        return;
    }
    CLedDialog::accept();
}

void CLedCommandDialog::reject()
{
    if (!CanClose()) {
        OnCloseRefused();
        return;
    }
    CLedDialog::reject();
}

void CLedCommandDialog::closeEvent(QCloseEvent* event)
{
    if (!CanClose()) {
        event->ignore();
        OnCloseRefused();
        return;
    }
    CLedDialog::closeEvent(event);
}
