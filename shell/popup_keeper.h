#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Looks after what a popup (dialog, alert, menu) changes while it is open:
// - the keyboard focus goes back to the control that had it when the popup opened, so that typing
//   goes on where it was (Qt alone would give it to the window's content and lose the field);
// - of several modal popups open at once only the lowest dims the window (`dims`), so a stack of
//   alerts does not turn the window darker with every one;
// - of several dialogs open at once only the top one casts a shadow (`castsShadow`), so a stack
//   of alerts does not grow a dark halo;
// - opening a modal popup is what the user's click or key did (UserInput::noteAction), so the
//   second click of a double click does not click it away at once.
// Use it inside the popup: `PopupKeeper { popup: dialog }`.
class PopupKeeper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* popup READ popup WRITE setPopup NOTIFY popupChanged)
    Q_PROPERTY(bool dims READ dims NOTIFY stackChanged)
    Q_PROPERTY(bool castsShadow READ castsShadow NOTIFY stackChanged)

public:
    explicit PopupKeeper(QObject* parent = nullptr);
    ~PopupKeeper() override;

    QObject* popup() const { return m_popup; }
    void setPopup(QObject* popup);
    // True unless a modal popup opened before this one is still open.
    bool dims() const;
    // True unless a dialog opened after this one is still open.
    bool castsShadow() const;

    // How many popups with a keeper are open.
    static int openCount();
    // The screen changed while popups are open: when the last of them closes, the keyboard focus
    // goes to `item` (a control of the new screen) instead of where it was when they opened.
    static void giveFocusBackTo(QQuickItem* item);

signals:
    void popupChanged();
    void stackChanged();

private slots:
    void remember();
    void giveFocusBack();

private:
    void leaveStack();
    static void notifyStack();

    QPointer<QObject> m_popup;
    QPointer<QQuickItem> m_focusBefore;
    Qt::FocusReason m_reasonBefore = Qt::OtherFocusReason;
};
