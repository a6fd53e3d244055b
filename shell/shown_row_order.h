#pragma once

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Keeps the rows of a list stacked in the order the list shows them: top to bottom, and left to
// right within one line. Assistive technology (and Tab) visits an item's children in their
// stacking order, which for a list view's rows is the order in which the view made or reused
// them; after scrolling back up that is bottom to top. The rows are restacked whenever one of
// them is placed anew, so the order holds after every scroll, filter and reuse.
// Use it inside the view: `ShownRowOrder { rows: view.contentItem }`.
class ShownRowOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* rows READ rows WRITE setRows NOTIFY rowsChanged)

public:
    explicit ShownRowOrder(QObject* parent = nullptr);
    ~ShownRowOrder() override;

    // The item whose children are the rows (a view's contentItem).
    QQuickItem* rows() const;
    void setRows(QQuickItem* rows);

signals:
    void rowsChanged();

private:
    void followChildren();
    void stopFollowing();
    void restack();

    QPointer<QQuickItem> m_rows;
    QMetaObject::Connection m_childrenChanged;
    // The rows whose position is watched (keys only: a row that is gone has left the children
    // first, and is dropped then).
    QHash<const QQuickItem*, QList<QMetaObject::Connection>> m_followed;
};
