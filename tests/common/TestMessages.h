#pragma once

// The test double of the windows' message service: while it lives it is the service, records
// what the windows tell and ask and which files they ask for, and answers for the user.
#include "forms/MessageService.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class CTestMessages : public IMessageService
{
public:
    CTestMessages() : m_previous(Messages::Install(this)) {}
    ~CTestMessages() override { Messages::Install(m_previous); }
    CTestMessages(const CTestMessages&) = delete;
    CTestMessages& operator=(const CTestMessages&) = delete;

    // What the windows said, in order: the texts told (modal or not) and asked.
    QStringList told;
    QStringList asked;
    QList<FileRequest> fileRequests;

    // The user. `answer` answers a modal question (unset: its refusing answer, Cancel or No);
    // `chooseFiles` answers a file dialog (unset: cancelled).
    std::function<int(const Question&)> answer;
    std::function<QStringList(const FileRequest&)> chooseFiles;

    // The window-modal boxes still open, oldest first: a message, or a question waiting for its
    // answer.
    struct OpenBox
    {
        QString text;
        bool question = false;
        std::function<void(int)> onAnswer;
    };
    QList<OpenBox> open;

    // Closes the oldest open box with `answer` (a QMessageBox button; a message takes any) and
    // returns its text; empty when none is open.
    QString CloseOldest(int answer)
    {
        if (open.isEmpty())
            return QString();
        OpenBox box = open.takeFirst();
        if (box.onAnswer)
            box.onAnswer(answer);
        return box.text;
    }

    // The answer to `question` of a user who says yes (Yes, or OK) or no (its refusing answer).
    static int Say(const Question& question, bool yes)
    {
        if (!yes)
            return question.RefusingAnswer();
        return (question.buttons & QMessageBox::Yes) ? int(QMessageBox::Yes) : int(QMessageBox::Ok);
    }

    void Tell(const Message& message) override { told << message.text; }
    int Ask(const Question& question) override
    {
        asked << question.text;
        return answer ? answer(question) : question.RefusingAnswer();
    }
    void TellLater(const Message& message) override
    {
        told << message.text;
        open.append({message.text, false, {}});
    }
    void AskLater(const Question& question, std::function<void(int)> onAnswer) override
    {
        asked << question.text;
        open.append({question.text, true, std::move(onAnswer)});
    }
    QStringList ChooseFiles(const FileRequest& request) override
    {
        fileRequests << request;
        return chooseFiles ? chooseFiles(request) : QStringList();
    }

    // The double in place now (null: none).
    static CTestMessages* Active() { return dynamic_cast<CTestMessages*>(&Messages::Service()); }

private:
    IMessageService* m_previous;
};
