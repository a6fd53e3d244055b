#pragma once

#include <QObject>
#include <QPointer>

class QQuickWindow;

// A modal dialog opened by a click (or a key) is not closed by the second click of a double click
// that lands beside it: a user who double-clicks "Bearbeiten" or the add button means to open
// the dialog once, not to open it and click it away at once. While the guard lives, the mouse
// events of the gesture that follows the opening one within a double click's time are swallowed
// where they fall outside the dialog (inside it they go on as usual).
class OpeningClickGuard : public QObject {
public:
    // `popup` is a Qt Quick popup shown in `window`; `openingGesture` the UserInput gesture that
    // opened it.
    OpeningClickGuard(QQuickWindow* window, QObject* popup, quint64 openingGesture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOutsidePopup(QPointF scenePosition) const;

    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_popup;
    quint64 m_openingGesture;
};
