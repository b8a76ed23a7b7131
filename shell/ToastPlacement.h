#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a new pop-up goes: its bottom-right corner starts at `anchor` and moves up above
// every open pop-up it would overlap, until it overlaps none. Rectangles of the open ones
// are given as they stand.
QPoint PlaceToast(QPoint anchor, QSize size, const QList<QRect>& open);
