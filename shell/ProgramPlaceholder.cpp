/*
 * Draws a scaled sketch of one program: a caption, a black screen and an outline for each area.
 * SetProgram only stores the borrowed pointer and schedules a repaint; paintEvent reads the model
 * afresh, so calling it again with the same program shows later edits.
 */
#include "shell/ProgramPlaceholder.h"

#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"

#include <QPainter>

CProgramPlaceholder::CProgramPlaceholder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("programPlaceholder"));
    setMinimumSize(200, 100);
}

void CProgramPlaceholder::SetProgram(CLedProgramObj* program)
{
    m_pProgram = program;
    update();
}

void CProgramPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!m_pProgram || !m_pProgram->m_pScreen) {
        p.drawText(rect(), Qt::AlignCenter, tr("No program"));
        return;
    }
    const CLedScreenObj* screen = m_pProgram->m_pScreen;
    // At least 1, because both values are divisors below.
    const int sw = qMax(1, screen->m_nWidth), sh = qMax(1, screen->m_nHeight);
    const QRect avail = rect().adjusted(20, 30, -20, -20);
    // The smaller ratio keeps the proportions: a 200 x 100 widget leaves 160 x 50, so a 320 x 160
    // screen is scaled by 0.3125 to 100 x 50.
    const double scale = qMin(double(avail.width()) / sw, double(avail.height()) / sh);
    const QRect screenRect(avail.left(), avail.top(), int(sw * scale), int(sh * scale));
    p.drawText(
        QRect(avail.left(), 5, avail.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("%1 / %2  (%3 x %4)").arg(screen->m_strName, m_pProgram->m_strName).arg(sw).arg(sh));
    p.fillRect(screenRect, Qt::black);
    p.setPen(QColor(255, 200, 0));
    // Runs from tail to head, so the head area is painted last, on top.
    for (auto it = m_pProgram->m_areas.rbegin(); it != m_pProgram->m_areas.rend(); ++it) {
        const CLedAreaObj* area = *it;
        const QRect r(screenRect.left() + int(area->m_nX * scale), screenRect.top() + int(area->m_nY * scale),
                      qMax(2, int(area->m_nWidth * scale)), qMax(2, int(area->m_nHeight * scale)));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawText(r.adjusted(3, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop, area->m_strName);
    }
}
