#include "qrcodes/manual_refresh.h"

#include "app/config/config_file.h"
#include "platform/diagnostic_line.h"
#include "platform/http_client.h"
#include "qrcodes/core/qr_register.h"
#include "qrcodes/core/qr_rest.h"
#include "qrcodes/core/session_token.h"
#include "qrcodes/storage_message.h"
#include "records/core/storage_error.h"

#include <stdexcept>

namespace qrcodes {

namespace {

// Ends the refresh through its outer failure path with a description for the user.
struct RefreshFailure : std::runtime_error {
    explicit RefreshFailure(const QString& description)
        : std::runtime_error(description.toStdString())
        , text(description) {}
    QString text;
};

QHash<QString, StatusAnswer> query_every_code(const config::DetailConfig& settings,
                                              const QString& token, const QList<RegisterRow>& rows,
                                              QStringList& rowAlerts) {
    platform::HttpClient client;
    QHash<QString, StatusAnswer> answers;
    for (const RegisterRow& row : rows) {
        const auto uuid = row.constFind(QStringLiteral("UUID"));
        if (uuid == row.constEnd()) {
            throw RefreshFailure(QStringLiteral("Die Spalte UUID fehlt in der Kopfzeile."));
        }
        const StatusQueryResult result =
            query_status(client, settings.url, settings.proxies, token, *uuid);
        if (result.requestError) {
            const QString text =
                QStringLiteral("Fehler beim Abrufen der aktualisierten Daten für ") + *uuid +
                QStringLiteral(": ") + *result.requestError;
            platform::print_diagnostic(text);
            rowAlerts << text;
        } else if (result.outerFailure) {
            throw RefreshFailure(*result.outerFailure);
        } else if (result.answer) {
            answers.insert(*uuid, *result.answer);
        }
    }
    return answers;
}

void run_refresh(RefreshOutcome& outcome) {
    platform::print_diagnostic(QStringLiteral("Manuelle Aktualisierung der qrcodes.csv..."));
    const std::optional<QString> token = read_session_token();
    if (!token) {
        throw RefreshFailure(QStringLiteral("Die Datei token.txt wurde nicht gefunden."));
    }
    if (token->isEmpty()) {
        platform::print_diagnostic(
            QStringLiteral("Kein Token vorhanden, kann keine API-Anfragen durchführen."));
        outcome.end = RefreshOutcome::End::NoToken;
        return;
    }
    const config::DetailConfig settings = config::read_detail_config();
    const QrRegister qrRegister(settings.pathQrcodes);
    const QList<RegisterRow> rows = qrRegister.readMappings();
    const auto answers = query_every_code(settings, *token, rows, outcome.alerts);
    qrRegister.applyStatusAnswers(answers);
    platform::print_diagnostic(QStringLiteral("Manuelle Aktualisierung abgeschlossen."));
}

} // namespace

RefreshOutcome manual_update_qrcodes_work() {
    RefreshOutcome outcome;
    QString failure;
    try {
        run_refresh(outcome);
        return outcome;
    } catch (const StorageError& error) {
        if (error.kind() == StorageError::Kind::LockFailed) {
            outcome.end = RefreshOutcome::End::Locked;
            return outcome;
        }
        failure = describe_storage_error(error);
    } catch (const ConfigError& error) {
        failure = error.message();
    } catch (const RefreshFailure& error) {
        failure = error.text;
    }
    const QString text =
        QStringLiteral("Fehler bei der manuellen Aktualisierung der qrcodes.csv: ") + failure;
    platform::print_diagnostic(text);
    outcome.end = RefreshOutcome::End::Failed;
    outcome.alerts << text;
    return outcome;
}

} // namespace qrcodes
