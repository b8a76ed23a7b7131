/*
 * Lays out a message box by hand and lets it be dragged inside its parent. The close button and
 * the eight-second timer both call close(), so closeEvent emits closed() before WA_DeleteOnClose
 * deletes the widget. A left press stores the grab point, moves follow it, and the release emits
 * moved().
 */
#include "shell/ToastWidget.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

CToastWidget::CToastWidget(const QString& text, QWidget* parent)
    : QFrame(parent), m_label(new QLabel(text, this))
{
    setObjectName(QStringLiteral("toast"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    // The text's height at the pop-up's width decides its height.
    const int textHeight = qMax(60, m_label->heightForWidth(160));
    m_label->setGeometry(35, 10, 160, textHeight);
    // The text has 10 pixels above and below: a height of 100 gives 120, and the least height of
    // 60 gives 80.
    setFixedSize(ToastSize().width(), qMax(ToastSize().height(), textHeight + 20));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    icon->setGeometry(5, 12, 24, 24);
    auto* close = new QToolButton(this);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    close->setGeometry(198, 4, 18, 18);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(8000, this, &QWidget::close);
}

QString CToastWidget::Text() const
{
    return m_label->text();
}

void CToastWidget::mousePressEvent(QMouseEvent* e)
{
    m_dragging = e->button() == Qt::LeftButton;
    m_dragOffset = e->position().toPoint();
}

void CToastWidget::mouseMoveEvent(QMouseEvent* e)
{
    // Taking off the grab offset keeps the grabbed point under the mouse; without a parent the
    // pop-up stays put.
    if (m_dragging && parentWidget())
        move(parentWidget()->mapFromGlobal(e->globalPosition().toPoint()) - m_dragOffset);
}

void CToastWidget::mouseReleaseEvent(QMouseEvent*)
{
    if (m_dragging)
        emit moved(this);
    m_dragging = false;
}

void CToastWidget::closeEvent(QCloseEvent* e)
{
    // Receivers must drop their pointer here, since the widget is deleted after the close.
    emit closed(this);
    QFrame::closeEvent(e);
}
