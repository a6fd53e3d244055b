#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

// Marks the control of a screen view that takes the keyboard focus when the screen is shown:
//   RectangleTextField { ScreenFocus.first: true }
// A view without a mark starts at its first control in Tab order.
class ScreenFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(ScreenFocus)
    QML_UNCREATABLE("Used as an attached property: ScreenFocus.first")
    Q_PROPERTY(bool first READ first WRITE setFirst NOTIFY firstChanged)

public:
    explicit ScreenFocus(QObject* parent);
    ~ScreenFocus() override;
    static ScreenFocus* qmlAttachedProperties(QObject* object);

    bool first() const { return m_first; }
    void setFirst(bool first);

    // The control of `view` that takes the focus when the view is shown: its marked control if
    // one is visible, else its first control in Tab order, else null.
    static QQuickItem* firstControlOf(QQuickItem* view);

signals:
    void firstChanged();

private:
    bool m_first = false;
};

// The keyboard focus rule of the screens, kept by ScreenHost:
// - a screen change puts the focus on the new screen's first control (ScreenFocus), at once, or,
//   while a dialog or the busy overlay holds the focus, when the last of them closes;
// - the focus never rests on an item that cannot take keys: when the focused item is hidden (its
//   screen slid away), destroyed, or the focus is left on no control, it goes to the shown
//   screen's first control. Dialogs look after the focus while they are open (PopupKeeper).
class ScreenFocusRule : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ScreenFocusRule(QObject* parent = nullptr);

    // `view` is now the shown screen (also the first one, without a change).
    Q_INVOKABLE void show(QQuickItem* view);
    // `view` becomes the shown screen: its first control takes the focus.
    Q_INVOKABLE void enter(QQuickItem* view);

private:
    void watchWindow(QQuickWindow* window);
    void focusItemChanged();
    void checkLater();
    void check();
    bool restsOnAControl(QQuickItem* item) const;

    QPointer<QQuickItem> m_view;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_viewConnection;
    QMetaObject::Connection m_windowConnection;
    QList<QMetaObject::Connection> m_focusedConnections;
    bool m_checkPending = false;
};
