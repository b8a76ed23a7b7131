#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What the windows tell the user, ask them and have them choose: one service for every window.
// The program's service shows Qt's message boxes and file dialogs; a test installs its double in
// its place (Messages::Install), which records what was said and answers for the user.
//
// A window says what it says through the functions of namespace Messages below; the boxes look
// as each window's did (its title, icon and buttons travel with the call).
class IMessageService
{
public:
    enum class Icon
    {
        Information,
        Warning,
        Question,
    };

    // Something to read, with an OK button.
    struct Message
    {
        QWidget* parent = nullptr;
        QString title;
        QString text;
        Icon icon = Icon::Information;
    };

    // A question. It offers standard buttons, and buttons of its own (`choices`, shown before
    // the standard ones). The answer is the standard button pressed (a QMessageBox value), or the
    // index of the choice pressed; closing the box answers as its escape button does.
    struct Question
    {
        struct Choice
        {
            QString text;
            QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        };
        QWidget* parent = nullptr;
        QString title;
        QString text;
        Icon icon = Icon::Question;
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QList<Choice> choices;

        // The answer that says no: Cancel, else No, else the first choice of the reject role, else
        // Cancel (what a double answers when nobody answers for the user).
        int RefusingAnswer() const;
        // Whether `answer` is the accepting standard button offered (Yes, else OK).
        bool IsYes(int answer) const;
    };

    // A file dialog: to open one existing file, several, or to name one to write.
    struct FileRequest
    {
        enum Mode
        {
            OpenOne,
            OpenMany,
            Save,
        };
        QWidget* parent = nullptr;
        Mode mode = OpenOne;
        QString title;
        QString filter;
        QString folder;        // where the dialog opens (a folder, or a file to select in it)
        QString selectedFile;  // the name typed in at the start (none: empty)
        QString defaultSuffix; // added to a name typed without one (none: empty)
    };

    virtual ~IMessageService() = default;

    // Modal: returns when the user closed the box.
    virtual void Tell(const Message& message) = 0;
    virtual int Ask(const Question& question) = 0;
    // Window-modal over the parent, returning at once, so no nested event loop runs while
    // commands and workers report back; the answer arrives through `onAnswer`.
    virtual void TellLater(const Message& message) = 0;
    virtual void AskLater(const Question& question, std::function<void(int answer)> onAnswer) = 0;
    // The chosen paths; empty when cancelled.
    virtual QStringList ChooseFiles(const FileRequest& request) = 0;
};

namespace Messages {

using Icon = IMessageService::Icon;

// The service the windows use: the installed one, else the program's boxes.
IMessageService& Service();
// Puts `service` in place (null: the program's boxes again) and returns the one it replaced.
IMessageService* Install(IMessageService* service);

void Tell(QWidget* parent, const QString& title, const QString& text, Icon icon = Icon::Information);
// A question with `buttons` (Yes and No, or OK and Cancel); true for Yes or OK.
bool AskYesNo(QWidget* parent, const QString& title, const QString& text,
              QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
int Ask(const IMessageService::Question& question);
// The window-modal ones; the title is the parent window's.
void TellLater(QWidget* parent, const QString& text, Icon icon = Icon::Information);
void AskLater(QWidget* parent, const QString& text, std::function<void(bool yes)> onAnswer,
              QMessageBox::StandardButtons buttons = QMessageBox::Ok | QMessageBox::Cancel);
// One file (empty when cancelled) or several.
QString ChooseFile(const IMessageService::FileRequest& request);
QStringList ChooseFiles(const IMessageService::FileRequest& request);
// The open dialog in `folder` for one file, or several with `many`; empty when cancelled.
QStringList ChooseToOpen(QWidget* parent, const QString& title, const QString& filter, const QString& folder,
                         bool many = false);
// The save dialog in the folder of `proposal`, its name typed in; `suffix` is added to a name typed
// without one. Empty when cancelled.
QString ChooseToSave(QWidget* parent, const QString& title, const QString& filter, const QString& proposal,
                     const QString& suffix);

} // namespace Messages
