#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Looks after what a popup (dialog, alert, menu) changes while it is open:
// - the keyboard focus goes back to the control that had it when the popup opened, so that typing
//   goes on where it was (Qt alone would give it to the window's content and lose the field);
// - of several modal popups open at once only the lowest dims the window (`dims`), so a stack of
//   alerts does not turn the window darker with every one.
// Use it inside the popup: `PopupKeeper { popup: dialog }`.
class PopupKeeper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* popup READ popup WRITE setPopup NOTIFY popupChanged)
    Q_PROPERTY(bool dims READ dims NOTIFY dimsChanged)

public:
    explicit PopupKeeper(QObject* parent = nullptr);
    ~PopupKeeper() override;

    QObject* popup() const { return m_popup; }
    void setPopup(QObject* popup);
    // True unless a modal popup opened before this one is still open.
    bool dims() const;

    // How many popups with a keeper are open (for tests).
    static int openCount();

signals:
    void popupChanged();
    void dimsChanged();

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
