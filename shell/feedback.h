#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

// One opened retry dialog ("Datei gesperrt") and the action of its user. The action receives this
// request and decides itself whether the dialog closes first (close()) or stays open. Each press
// of "Erneut versuchen" runs the action once (Press): a second click while the first one's work
// runs, or while the dialog it closed is still fading out, does nothing.
class RetryRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened through Feedback::show_retry_dialog.")

public:
    using Action = std::function<void(RetryRequest*)>;
    // `abandoned` runs when the dialog is gone without "Erneut versuchen" having been pressed
    // ("Abbrechen", Escape, a click outside).
    RetryRequest(Action action, std::function<void()> abandoned, QObject* parent);

    Q_INVOKABLE void retry();   // "Erneut versuchen"
    Q_INVOKABLE void close();   // closes the dialog
    Q_INVOKABLE void closing(); // the dialog has begun to close, whatever closed it
    Q_INVOKABLE void release(); // the dialog is gone: the request goes too

signals:
    void closeRequested();

private:
    Action m_action;
    std::function<void()> m_abandoned;
    bool m_retried = false;
    bool m_closing = false;
};

// What C++ shows the user: snackbars, the missing-field alert and alerts of its look, the retry
// dialog. FeedbackHost.qml (part of AppShell) opens a new dialog for every request.
class Feedback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Feedback* instance();
    static Feedback* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void showSnackbar(const QString& text);
    // How long a snackbar stays: long enough to read its text (about 13 characters a second on
    // top of two seconds to notice it), at least 4 and at most 10 seconds.
    static int snackbarDuration(const QString& text);
    // A modal alert with one "OK" that ignores Escape and clicks outside it.
    Q_INVOKABLE void showAlert(const QString& title, const QString& text);
    Q_INVOKABLE void showMissingFieldAlert(const QString& text); // titled "Fehlende Daten"
    void show_retry_dialog(RetryRequest::Action action, std::function<void()> abandoned = {});
    // A failed access to a shared file: when the lock could not be had, the retry dialog, whose
    // "Erneut versuchen" closes it and runs `retry` if `owner` still exists; otherwise the alert
    // "Fehler" with `message`. `givenUp` runs (while `owner` exists) when the access will not be
    // repeated: the retry dialog closed without "Erneut versuchen", or at once after the alert.
    void showStorageFailure(QObject* owner, bool lockFailed, const QString& message,
                            std::function<void()> retry, std::function<void()> givenUp = {});

signals:
    void snackbarRequested(const QString& text, int durationMs);
    void alertRequested(const QString& title, const QString& text);
    void retryDialogRequested(RetryRequest* request);

private:
    Feedback() = default;
};
