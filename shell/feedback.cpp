/*
 * Shows messages through signals that QML answers: snackbars, alerts and retry dialogs. A
 * RetryRequest carries a retry action and an abandon action; once the dialog releases it, the
 * abandon action runs unless a retry happened, and the request is deleted. showStorageFailure
 * alerts and gives up at once on any failure other than a lock failure, and offers the retry
 * dialog only for a lock failure.
 */
#include "shell/feedback.h"

#include "shell/one_press.h"

#include <QPointer>

#include "platform/diagnostic_line.h"

#include <QJSEngine>

#include <algorithm>

RetryRequest::RetryRequest(Action action, std::function<void()> abandoned, QObject* parent)
    : QObject(parent)
    , m_action(std::move(action))
    , m_abandoned(std::move(abandoned)) {}

void RetryRequest::retry() {
    // Once the dialog is closing, a late retry is ignored.
    if (m_closing)
        return;
    // The press blocks a second retry while one is under way.
    const Press press = Press::begin(this, "retry");
    if (!press || !m_action)
        return;
    // Set before the action runs, so release will not run the abandon action after a retry.
    m_retried = true;
    m_action(this);
}

void RetryRequest::close() {
    m_closing = true;
    emit closeRequested();
}

void RetryRequest::closing() {
    m_closing = true;
}

void RetryRequest::release() {
    if (!m_retried && m_abandoned)
        std::exchange(m_abandoned, nullptr)();
    deleteLater();
}

Feedback* Feedback::instance() {
    static Feedback* const feedback = new Feedback(); // lives as long as the process
    return feedback;
}

Feedback* Feedback::create(QQmlEngine*, QJSEngine*) {
    Feedback* feedback = instance();
    QJSEngine::setObjectOwnership(feedback, QJSEngine::CppOwnership);
    return feedback;
}

void Feedback::showSnackbar(const QString& text) {
    emit snackbarRequested(text, snackbarDuration(text));
}

int Feedback::snackbarDuration(const QString& text) {
    constexpr int kNotice = 2000, kPerCharacter = 75, kShortest = 4000, kLongest = 10000;
    const auto characters = static_cast<int>(text.toUcs4().size());
    // Ten characters give 2000 + 750 = 2750, raised to 4000; two hundred give 17000, lowered to
    // 10000. Characters are counted as code points, so a surrogate pair counts once.
    return std::clamp(kNotice + kPerCharacter * characters, kShortest, kLongest);
}

void Feedback::showAlert(const QString& title, const QString& text) {
    emit alertRequested(title, text);
}

void Feedback::showMissingFieldAlert(const QString& text) {
    showAlert(QStringLiteral("Fehlende Daten"), text);
}

void Feedback::showStorageFailure(QObject* owner, bool lockFailed, const QString& message,
                                  std::function<void()> retry, std::function<void()> givenUp) {
    const QPointer<QObject> guard(owner);
    auto giveUp = [guard, givenUp = std::move(givenUp)] {
        // Giving up is skipped when the owner has been deleted meanwhile.
        if (guard && givenUp)
            givenUp();
    };
    if (!lockFailed) {
        showAlert(QStringLiteral("Fehler"), message);
        giveUp();
        return;
    }
    show_retry_dialog(
        [guard, retry = std::move(retry)](RetryRequest* dialog) {
            // The dialog is closed before the retry starts, so it is gone before the retried
            // operation runs.
            dialog->close();
            if (guard)
                retry();
        },
        std::move(giveUp));
}

void Feedback::show_retry_dialog(RetryRequest::Action action, std::function<void()> abandoned) {
    auto* request = new RetryRequest(std::move(action), std::move(abandoned), this);
    // The request is deleted by release, not by the QML engine.
    QJSEngine::setObjectOwnership(request, QJSEngine::CppOwnership);
    emit retryDialogRequested(request);
}
