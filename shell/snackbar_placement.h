#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Where a snackbar goes so that it covers no control a screen keeps clear (the login form's rows,
// which a small window brings down to the bottom edge): at the bottom left as usual; where that
// covers one, at the bottom right; where that does too, at the top left.
class SnackbarPlacement : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static SnackbarPlacement* instance();
    static SnackbarPlacement* create(QQmlEngine*, QJSEngine*);

    // Keeps snackbars off `item` while it is visible; an item that is gone drops out by itself.
    Q_INVOKABLE void keepClear(QQuickItem* item);

    // The top left corner, in `area`'s coordinates (the window's overlay), of a snackbar of `size`.
    Q_INVOKABLE QPointF position(QQuickItem* area, QSizeF size) const;

    // The choice on rectangles: the first corner whose snackbar meets none of `keepClear`, else
    // the bottom left.
    static QPointF place(QSizeF area, QSizeF size, const QList<QRectF>& keepClear);

    static constexpr qreal kMargin = 24;

private:
    SnackbarPlacement() = default;

    QList<QPointer<QQuickItem>> m_keepClear;
};
