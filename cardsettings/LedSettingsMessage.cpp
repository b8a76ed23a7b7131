/*
 * Both functions build a message box on the heap, open it and return before the user has reacted.
 * Each box deletes itself on closing, and a question reports its answer through the box's finished
 * signal.
 */
#include "cardsettings/LedSettingsMessage.h"

#include <QMessageBox>
#include <QWidget>

void CLedSettingsMessage::Tell(QWidget* parent, const QString& text, bool warning)
{
    auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
                                parent ? parent->windowTitle() : QString(), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void CLedSettingsMessage::Ask(QWidget* parent, const QString& text, std::function<void(bool)> onAnswer,
                              bool yesNo)
{
    const QMessageBox::StandardButton yes = yesNo ? QMessageBox::Yes : QMessageBox::Ok;
    const QMessageBox::StandardButton no = yesNo ? QMessageBox::No : QMessageBox::Cancel;
    auto* box = new QMessageBox(QMessageBox::Question, parent ? parent->windowTitle() : QString(), text,
                                yes | no, parent);
    // Enter then picks No or Cancel, so a stray key press does not confirm.
    box->setDefaultButton(no);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The clicked button decides, not the result code: closing by Escape leaves a button other
    // than `yes`, which gives false.
    QObject::connect(box, &QMessageBox::finished, box, [box, yes, onAnswer = std::move(onAnswer)](int) {
        if (onAnswer)
            onAnswer(box->clickedButton() == box->button(yes));
    });
    box->open();
}
