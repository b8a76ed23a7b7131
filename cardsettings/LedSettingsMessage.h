#pragma once

#include <QString>
#include <functional>

class QWidget;

// Messages of the card-setting dialogs. They open window-modal over their dialog and return
// at once, so no nested event loop runs while commands and workers report back; the answer
// to a question arrives through its callback.
class CLedSettingsMessage
{
public:
    // Information (or, with `warning`, a warning) with an OK button.
    static void Tell(QWidget* parent, const QString& text, bool warning = false);
    // A question with OK and Cancel (`yesNo`: Yes and No); `onAnswer` receives true for OK
    // or Yes. Closing the box answers false.
    static void Ask(QWidget* parent, const QString& text, std::function<void(bool)> onAnswer,
                    bool yesNo = false);
};
