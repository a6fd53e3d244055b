/*
 * Keeps the last list passed to update_details and the number of calls, and emits detailsChanged
 * so QML can bind to the details property.
 */
#pragma once

#include "shell/screen.h"

#include <QVariantList>

// Stands in for `datensatz_screen`: keeps what the record list hands over.
class FakeDetailScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(QVariantList details READ details NOTIFY detailsChanged)

public:
    FakeDetailScreen()
        : Screen(QStringLiteral("datensatz_screen"), QUrl()) {}

    QVariantList details() const { return m_details; }
    int calls() const { return m_calls; }

    Q_INVOKABLE void update_details(const QVariantList& details_dict) {
        m_details = details_dict;
        ++m_calls;
        emit detailsChanged();
    }

signals:
    void detailsChanged();

private:
    QVariantList m_details;
    int m_calls = 0;
};
