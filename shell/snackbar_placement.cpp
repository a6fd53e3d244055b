/*
 * Picks a snackbar's corner while avoiding a list of items. position gathers the visible ones in
 * the area's window as rectangles in the area's coordinates, and place tries three corners against
 * them in a fixed order.
 */
#include "shell/snackbar_placement.h"

#include <QJSEngine>

#include <algorithm>

SnackbarPlacement* SnackbarPlacement::instance() {
    static SnackbarPlacement* const placement = new SnackbarPlacement(); // lives with the process
    return placement;
}

SnackbarPlacement* SnackbarPlacement::create(QQmlEngine*, QJSEngine*) {
    SnackbarPlacement* placement = instance();
    // The process keeps the one instance, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(placement, QJSEngine::CppOwnership);
    return placement;
}

void SnackbarPlacement::keepClear(QQuickItem* item) {
    // Pointers to destroyed items have turned null; they are pruned on each call, and an item
    // already in the list is not added twice.
    m_keepClear.removeAll(nullptr);
    if (item && !m_keepClear.contains(item))
        m_keepClear.append(item);
}

QPointF SnackbarPlacement::position(QQuickItem* area, QSizeF size) const {
    if (!area)
        return {kMargin, kMargin};
    QList<QRectF> clear;
    for (const QPointer<QQuickItem>& item : m_keepClear) {
        if (item && item->isVisible() && item->window() == area->window())
            clear.append(item->mapRectToItem(area, item->boundingRect()));
    }
    return place(area->size(), size, clear);
}

QPointF SnackbarPlacement::place(QSizeF area, QSizeF size, const QList<QRectF>& keepClear) {
    const qreal bottom = area.height() - size.height() - kMargin;
    const QPointF bottomLeft(kMargin, bottom);
    // With an area of 800 x 600 and a size of 300 x 50, the corners are bottom left (24, 526),
    // bottom right (476, 526) and top left (24, 24).
    const QPointF candidates[] = {
        bottomLeft, {area.width() - size.width() - kMargin, bottom}, {kMargin, kMargin}};
    for (const QPointF& corner : candidates) {
        const QRectF snackbar(corner, size);
        if (std::none_of(keepClear.begin(), keepClear.end(), [&snackbar](const QRectF& control) {
                return snackbar.intersects(control);
            }))
            return corner;
    }
    return bottomLeft;
}
