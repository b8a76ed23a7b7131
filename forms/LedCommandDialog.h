#pragma once

#include "forms/LedDialog.h"
#include "model/LedOwnedCommand.h"
#include "model/OwningPtrList.h"

#include <atomic>
#include <memory>

class QCloseEvent;

// Base of the dialogs that start commands, or other work, that must end before they close.
// The dialog owns its commands: deleting one stops it, and they all go with the dialog. It may
// also mark itself working while work of another kind runs (a worker thread, a bounded wait).
// While either runs it is busy and CanClose() refuses: OK, Cancel, Escape and the close box
// all ask it, and a refused close leaves the dialog as it was (OnCloseRefused may say why).
class CLedCommandDialog : public CLedDialog
{
    Q_OBJECT
public:
    explicit CLedCommandDialog(QWidget* parent = nullptr);
    ~CLedCommandDialog() override;

    // A command of the list runs, or the dialog is working. A dialog with work of its own that
    // the base cannot see (a helper's commands, a page's query) adds it here.
    virtual bool IsBusy() const;
    bool CanClose() const { return !IsBusy(); }
    bool IsWorking() const { return m_bWorking.load(); }
    const COwningPtrList<ILedOwnedCommand>& Commands() const { return m_commands; }

public slots:
    void accept() override;
    void reject() override;

protected:
    // Takes the command into the list (at its head) without starting it; null takes nothing.
    // The pointer stays valid until the dialog deletes the command.
    template <class Command>
    Command* Own(std::unique_ptr<Command> command)
    {
        Command* c = command.release();
        if (c)
            m_commands.AddHead(c);
        return c;
    }
    // Takes the command into the list and starts it.
    template <class Command>
    Command* StartCommand(std::unique_ptr<Command> command)
    {
        Command* c = Own(std::move(command));
        if (c)
            c->Start();
        return c;
    }
    // Deletes, and so stops, every command of the list for the screen.
    void DeleteCommandsOf(int screenId);
    void SetWorking(bool working) { m_bWorking = working; }
    // After a close was refused.
    virtual void OnCloseRefused() {}

    void closeEvent(QCloseEvent* event) override;

private:
    COwningPtrList<ILedOwnedCommand> m_commands;
    std::atomic<bool> m_bWorking{false};
};
