#pragma once

// Helpers of the card-setting dialog tests: waiting with the event loop running, free
// loopback ports, and answering the dialogs' message boxes.
#include "common/TestMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace settingstest {

inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A UDP port on 127.0.0.1 that was free a moment ago.
inline int FreeUdpPort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// The message box open over `parent` (null when there is none).
inline QMessageBox* OpenMessageBox(QWidget* parent)
{
    for (QMessageBox* box : parent->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

// The box open over `parent`: a message box, or, while the message service's test double is in
// place, the oldest box the double holds open (null when there is none).
inline const void* OpenBox(QWidget* parent)
{
    if (CTestMessages* user = CTestMessages::Active())
        return user->open.isEmpty() ? nullptr : &user->open.first();
    return OpenMessageBox(parent);
}

// Waits for the message box over `parent` (or the double's oldest open box), returns its text and
// presses `button`.
inline QString Answer(QWidget* parent, QMessageBox::StandardButton button, int timeoutMs = 5000)
{
    if (CTestMessages* user = CTestMessages::Active()) {
        if (!WaitFor([&] { return !user->open.isEmpty(); }, timeoutMs))
            return QStringLiteral("<no message>");
        return user->CloseOldest(button);
    }
    QMessageBox* box = nullptr;
    if (!WaitFor([&] { return (box = OpenMessageBox(parent)) != nullptr; }, timeoutMs))
        return QStringLiteral("<no message>");
    const QString text = box->text();
    if (QAbstractButton* b = box->button(button))
        b->click();
    else
        box->close();
    WaitFor([&] { return OpenMessageBox(parent) == nullptr; }, 2000);
    return text;
}

} // namespace settingstest
