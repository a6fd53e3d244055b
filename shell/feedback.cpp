#include "shell/feedback.h"

#include <QPointer>

#include "platform/diagnostic_line.h"

#include <QJSEngine>

#include <algorithm>

RetryRequest::RetryRequest(Action action, QObject* parent)
    : QObject(parent)
    , m_action(std::move(action)) {}

void RetryRequest::retry() {
    if (m_action)
        m_action(this);
}

void RetryRequest::close() {
    emit closeRequested();
}

void RetryRequest::release() {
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
    return std::clamp(kNotice + kPerCharacter * characters, kShortest, kLongest);
}

void Feedback::showAlert(const QString& title, const QString& text) {
    emit alertRequested(title, text);
}

void Feedback::showMissingFieldAlert(const QString& text) {
    showAlert(QStringLiteral("Fehlende Daten"), text);
}

void Feedback::showStorageFailure(QObject* owner, bool lockFailed, const QString& message,
                                  std::function<void()> retry) {
    if (!lockFailed) {
        showAlert(QStringLiteral("Fehler"), message);
        return;
    }
    show_retry_dialog([guard = QPointer<QObject>(owner), retry](RetryRequest* dialog) {
        dialog->close();
        if (guard)
            retry();
    });
}

void Feedback::show_retry_dialog(RetryRequest::Action action) {
    auto* request = new RetryRequest(std::move(action), this);
    QJSEngine::setObjectOwnership(request, QJSEngine::CppOwnership);
    emit retryDialogRequested(request);
}
