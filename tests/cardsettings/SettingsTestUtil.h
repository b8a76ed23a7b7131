#pragma once

// Helpers of the card-setting dialog tests: waiting with the event loop running, free
// loopback ports, and answering the dialogs' message boxes.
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
inline QMessageBox* OpenBox(QWidget* parent)
{
    for (QMessageBox* box : parent->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

// Waits for the message box over `parent`, returns its text and presses `button`.
inline QString Answer(QWidget* parent, QMessageBox::StandardButton button, int timeoutMs = 5000)
{
    QMessageBox* box = nullptr;
    if (!WaitFor([&] { return (box = OpenBox(parent)) != nullptr; }, timeoutMs))
        return QStringLiteral("<no message>");
    const QString text = box->text();
    if (QAbstractButton* b = box->button(button))
        b->click();
    else
        box->close();
    WaitFor([&] { return OpenBox(parent) == nullptr; }, 2000);
    return text;
}

} // namespace settingstest
