/*
 * Carries the windows' messages, questions and file choices to one replaceable service. The
 * functions of namespace Messages pack their arguments into a Message, Question or FileRequest and
 * pass it to Service(), which gives the installed service or, with none installed, the Qt boxes
 * defined here. Modal calls hand the answer back as their result, while the Later calls return at
 * once and AskLater reports through a callback. An answer is a single int, either an index into
 * the question's own choices or a QMessageBox button value, and IsYes and RefusingAnswer rely on
 * that coding.
 */
#include "forms/MessageService.h"

#include "forms/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {

QMessageBox::Icon BoxIcon(IMessageService::Icon icon)
{
    // Information leaves the switch, so the final return also covers a value outside the enum.
    switch (icon) {
    case IMessageService::Icon::Warning: return QMessageBox::Warning;
    case IMessageService::Icon::Question: return QMessageBox::Question;
    case IMessageService::Icon::Information: break;
    }
    return QMessageBox::Information;
}

// The program's service: Qt's message boxes and file dialogs.
class CMessageBoxes : public IMessageService
{
public:
    void Tell(const Message& m) override
    {
        switch (m.icon) {
        case Icon::Warning: QMessageBox::warning(m.parent, m.title, m.text); break;
        case Icon::Question:
            // The button is named because QMessageBox::question offers Yes and No by default, and
            // a message has only something to acknowledge.
            QMessageBox::question(m.parent, m.title, m.text, QMessageBox::StandardButtons(QMessageBox::Ok));
            break;
        case Icon::Information: QMessageBox::information(m.parent, m.title, m.text); break;
        }
    }

    int Ask(const Question& q) override
    {
        // Without choices of its own the question fits Qt's static functions, which return the
        // standard button's value directly.
        if (q.choices.isEmpty()) {
            switch (q.icon) {
            case Icon::Warning:
                return QMessageBox::warning(q.parent, q.title, q.text, q.buttons, q.defaultButton);
            case Icon::Information:
                return QMessageBox::information(q.parent, q.title, q.text, q.buttons, q.defaultButton);
            case Icon::Question: break;
            }
            return QMessageBox::question(q.parent, q.title, q.text, q.buttons, q.defaultButton);
        }
        // Buttons of its own first, then the standard ones.
        QMessageBox box(BoxIcon(q.icon), q.title, q.text, QMessageBox::NoButton, q.parent);
        // Holds the buttons in the order of `choices`, so a button's position here is the answer
        // to return.
        QList<QAbstractButton*> own;
        for (const Question::Choice& c : q.choices)
            own << box.addButton(c.text, c.role);
        AddStandardButtons(box, q);
        box.exec();
        // indexOf gives -1 for a standard button. With two choices and Cancel, pressing the second
        // choice answers 1 and Cancel answers 0x400000. The two kinds cannot be confused, as the
        // lowest standard button value is 0x400.
        const qsizetype index = own.indexOf(box.clickedButton());
        if (index >= 0)
            return int(index);
        return box.clickedButton() ? int(box.standardButton(box.clickedButton())) : int(QMessageBox::Cancel);
    }

    void TellLater(const Message& m) override
    {
        auto* box = new QMessageBox(BoxIcon(m.icon), m.title, m.text, QMessageBox::Ok, m.parent);
        // Nobody keeps a pointer to the box: it deletes itself when closed, or goes with its
        // parent if that is destroyed first.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }

    void AskLater(const Question& q, std::function<void(int)> onAnswer) override
    {
        auto* box = new QMessageBox(BoxIcon(q.icon), q.title, q.text, QMessageBox::NoButton, q.parent);
        QList<QAbstractButton*> own;
        for (const Question::Choice& c : q.choices)
            own << box->addButton(c.text, c.role);
        // This replaces standard buttons only, so the choices added above stay. It must precede
        // setDefaultButton, which looks for the button among those already in the box.
        box->setStandardButtons(q.buttons);
        if (q.defaultButton != QMessageBox::NoButton)
            box->setDefaultButton(q.defaultButton);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // The int of the signal is ignored because for buttons added with a role it is not an
        // index into `own`. The box can still be asked for its clicked button, since deletion on
        // close is deferred to the event loop.
        QObject::connect(box, &QMessageBox::finished, box, [box, own, onAnswer = std::move(onAnswer)](int) {
            if (!onAnswer)
                return;
            QAbstractButton* clicked = box->clickedButton();
            const qsizetype index = own.indexOf(clicked);
            onAnswer(index >= 0 ? int(index) : int(box->standardButton(clicked)));
        });
        box->open();
    }

    QStringList ChooseFiles(const FileRequest& r) override
    {
        const bool save = r.mode == FileRequest::Save;
        // An open dialog starts in a folder that exists, so that no name is typed for it.
        QFileDialog dlg(r.parent, r.title, save ? r.folder : FileDialogs::StartFolder(r.folder), r.filter);
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile lets the user name a file that does not exist yet; both open modes insist on
        // existing ones.
        dlg.setFileMode(save                              ? QFileDialog::AnyFile
                        : r.mode == FileRequest::OpenMany ? QFileDialog::ExistingFiles
                                                          : QFileDialog::ExistingFile);
        if (!r.defaultSuffix.isEmpty())
            dlg.setDefaultSuffix(r.defaultSuffix);
        if (!r.selectedFile.isEmpty())
            dlg.selectFile(r.selectedFile);
        if (dlg.exec() != QDialog::Accepted)
            return {};
        return dlg.selectedFiles();
    }

private:
    // As QMessageBox's static functions add them.
    static void AddStandardButtons(QMessageBox& box, const Question& q)
    {
        // Walks the button bits from lowest to highest by doubling the mask. For Yes | No it
        // starts at 0x400, adds Yes at the fifth step (0x4000) and No at the seventh (0x10000).
        for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
            const uint button = uint(q.buttons) & mask;
            if (!button)
                continue;
            QPushButton* b = box.addButton(QMessageBox::StandardButton(button));
            if (q.defaultButton != QMessageBox::NoButton && button == uint(q.defaultButton))
                box.setDefaultButton(b);
        }
    }
};

CMessageBoxes& Boxes()
{
    // Made on first use, so a program that always has another service installed never creates it.
    static CMessageBoxes boxes;
    return boxes;
}

// Returns a reference to the pointer so that Install can assign through it. The pointer is not
// owned; null means that no service is installed.
IMessageService*& Installed()
{
    static IMessageService* service = nullptr;
    return service;
}

} // namespace

int IMessageService::Question::RefusingAnswer() const
{
    // The order matters: `buttons` starts as Yes | No, so a question that leaves it alone answers
    // No here and its choices are not looked at. With no standard buttons and the choices accept,
    // reject, the answer is 1.
    if (buttons & QMessageBox::Cancel)
        return QMessageBox::Cancel;
    if (buttons & QMessageBox::No)
        return QMessageBox::No;
    for (qsizetype i = 0; i < choices.size(); ++i)
        if (choices[i].role == QMessageBox::RejectRole)
            return int(i);
    return QMessageBox::Cancel;
}

bool IMessageService::Question::IsYes(int answer) const
{
    // OK counts as yes only when Yes is not offered. A choice index never matches, being far below
    // the button values.
    const QMessageBox::StandardButton yes = (buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    return answer == yes;
}

namespace Messages {

IMessageService& Service()
{
    // Looked up on each call, so an Install takes effect with the next message.
    IMessageService* service = Installed();
    return service ? *service : Boxes();
}

// The caller keeps ownership and must keep the service alive while it is installed. Passing the
// returned pointer back to Install restores the earlier state, also when it is null.
IMessageService* Install(IMessageService* service)
{
    IMessageService* previous = Installed();
    Installed() = service;
    return previous;
}

void Tell(QWidget* parent, const QString& title, const QString& text, Icon icon)
{
    Service().Tell({parent, title, text, icon});
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text,
              QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    IMessageService::Question q;
    q.parent = parent;
    q.title = title;
    q.text = text;
    q.buttons = buttons;
    q.defaultButton = defaultButton;
    // Whatever is not the accepting button, closing the box included, comes out as false.
    return q.IsYes(Service().Ask(q));
}

int Ask(const IMessageService::Question& question)
{
    return Service().Ask(question);
}

void TellLater(QWidget* parent, const QString& text, Icon icon)
{
    Service().TellLater({parent, parent ? parent->windowTitle() : QString(), text, icon});
}

void AskLater(QWidget* parent, const QString& text, std::function<void(bool)> onAnswer,
              QMessageBox::StandardButtons buttons)
{
    IMessageService::Question q;
    q.parent = parent;
    q.title = parent ? parent->windowTitle() : QString();
    q.text = text;
    q.buttons = buttons;
    // The button that says no is the default.
    q.defaultButton = (buttons & QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel;
    // The question is copied into the callback because `q` is gone by the time the user answers,
    // and IsYes needs its buttons.
    Service().AskLater(q, [q, onAnswer = std::move(onAnswer)](int answer) {
        if (onAnswer)
            onAnswer(q.IsYes(answer));
    });
}

QString ChooseFile(const IMessageService::FileRequest& request)
{
    const QStringList paths = Service().ChooseFiles(request);
    // A request for several files yields just the first one here.
    return paths.isEmpty() ? QString() : paths.first();
}

QStringList ChooseFiles(const IMessageService::FileRequest& request)
{
    return Service().ChooseFiles(request);
}

QStringList ChooseToOpen(QWidget* parent, const QString& title, const QString& filter, const QString& folder,
                         bool many)
{
    IMessageService::FileRequest request;
    request.parent = parent;
    request.mode = many ? IMessageService::FileRequest::OpenMany : IMessageService::FileRequest::OpenOne;
    request.title = title;
    request.filter = filter;
    request.folder = folder;
    return ChooseFiles(request);
}

QString ChooseToSave(QWidget* parent, const QString& title, const QString& filter, const QString& proposal,
                     const QString& suffix)
{
    IMessageService::FileRequest request;
    request.parent = parent;
    request.mode = IMessageService::FileRequest::Save;
    request.title = title;
    request.filter = filter;
    // For "/a/b/x.txt" the dialog opens in "/a/b"; a bare "x.txt" resolves to the current
    // directory.
    request.folder = QFileInfo(proposal).absolutePath();
    request.selectedFile = proposal;
    request.defaultSuffix = suffix;
    return ChooseFile(request);
}

} // namespace Messages
