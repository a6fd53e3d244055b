/*
 * Restacks the children of the `rows` item so that their stacking order matches where they are
 * shown. setRows connects to the item's childrenChanged, and followChildren keeps one pair of
 * position connections per current child in m_followed. Every change of position or membership
 * ends in restack, which sorts the children and chains them with stackAfter. stopFollowing cuts
 * every connection and runs before the rows item changes and when this object goes away.
 */
#include "shell/shown_row_order.h"

#include <QQuickItem>

#include <algorithm>

namespace {

// Rows with equal y and x count as neither before the other, so the stable sort keeps their
// present stacking.
bool shownBefore(const QQuickItem* first, const QQuickItem* second) {
    if (first->y() != second->y())
        return first->y() < second->y();
    return first->x() < second->x();
}

} // namespace

ShownRowOrder::ShownRowOrder(QObject* parent)
    : QObject(parent) {}

ShownRowOrder::~ShownRowOrder() {
    stopFollowing();
}

QQuickItem* ShownRowOrder::rows() const {
    return m_rows;
}

void ShownRowOrder::setRows(QQuickItem* rows) {
    if (rows == m_rows)
        return;
    stopFollowing();
    m_rows = rows;
    if (m_rows) {
        m_childrenChanged =
            connect(m_rows, &QQuickItem::childrenChanged, this, &ShownRowOrder::followChildren);
        followChildren();
    }
    emit rowsChanged();
}

void ShownRowOrder::followChildren() {
    const QList<QQuickItem*> children = m_rows->childItems();
    // Rows that have left the children lose their watchers here; the rows that stay keep theirs,
    // so no row is connected twice.
    for (auto followed = m_followed.begin(); followed != m_followed.end();) {
        if (children.contains(followed.key())) {
            ++followed;
            continue;
        }
        for (const QMetaObject::Connection& connection : followed.value())
            disconnect(connection);
        followed = m_followed.erase(followed);
    }
    for (QQuickItem* child : children) {
        if (m_followed.contains(child))
            continue;
        m_followed.insert(child,
                          {connect(child, &QQuickItem::yChanged, this, &ShownRowOrder::restack),
                           connect(child, &QQuickItem::xChanged, this, &ShownRowOrder::restack)});
    }
    restack();
}

void ShownRowOrder::stopFollowing() {
    disconnect(m_childrenChanged);
    for (const QList<QMetaObject::Connection>& connections : std::as_const(m_followed))
        for (const QMetaObject::Connection& connection : connections)
            disconnect(connection);
    m_followed.clear();
}

void ShownRowOrder::restack() {
    if (!m_rows)
        return;
    QList<QQuickItem*> children = m_rows->childItems();
    // When the rows are already in order, no stackAfter call is made.
    if (std::is_sorted(children.cbegin(), children.cend(), shownBefore))
        return;
    std::stable_sort(children.begin(), children.end(), shownBefore);
    for (qsizetype i = 1; i < children.size(); ++i)
        children[i]->stackAfter(children[i - 1]);
}
