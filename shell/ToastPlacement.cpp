#include "shell/ToastPlacement.h"

QPoint PlaceToast(QPoint anchor, QSize size, const QList<QRect>& open)
{
    QPoint p = anchor;
    auto candidate = [&] { return QRect(QPoint(p.x() - size.width(), p.y() - size.height()), size); };
    // Each move goes strictly up, so the passes end; the cap guards odd inputs.
    for (int pass = 0; pass <= open.size() + 1; ++pass) {
        bool moved = false;
        for (const QRect& r : open) {
            if (r.intersects(candidate())) {
                p.setY(r.top());
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    return p;
}
