#include "qrcodes/manual_refresh.h"

#include "config/config_file.h"
#include "platform/diagnostic_line.h"
#include "qrcodes/core/qr_register.h"
#include "qrcodes/core/session_token.h"
#include "qrcodes/core/status_sweep.h"
#include "storage/storage_error.h"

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
    StatusSweep sweep = query_every_status(
        settings.url, settings.proxies, token, rows,
        [&rowAlerts](const QString& code, const QString& error) {
            const QString text =
                QStringLiteral("Fehler beim Abrufen der aktualisierten Daten für ") + code +
                QStringLiteral(": ") + error;
            platform::print_diagnostic(text);
            rowAlerts << text;
        });
    if (sweep.missingUuidColumn)
        throw RefreshFailure(QStringLiteral("Die Spalte UUID fehlt in der Kopfzeile."));
    if (sweep.outerFailure)
        throw RefreshFailure(*sweep.outerFailure);
    return std::move(sweep.answers);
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
        failure = error.message();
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
