#pragma once

#include <QFrame>

class QLabel;

// A small pop-up message: red word-wrapped text, a close button, shown for a while and
// then closed. The user may drag it; the main window keeps the place.
class CToastWidget : public QFrame
{
    Q_OBJECT
public:
    explicit CToastWidget(const QString& text, QWidget* parent = nullptr);
    QString Text() const;
    // The least size; a longer text makes the pop-up taller, never cut.
    static QSize ToastSize() { return {220, 80}; }

signals:
    void closed(CToastWidget* toast);
    void moved(CToastWidget* toast);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QLabel* m_label;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
