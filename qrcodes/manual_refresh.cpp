/*
 * Carries out the manual refresh of the QR code register. It reads the session token, the
 * configuration and the register rows, asks every code's status through the shared sweep, and
 * applies the answers to the register. runRefresh fills a RefreshOutcome and throws on failure.
 * manualUpdateQrcodesWork catches those failures and turns them into an end state and alert texts.
 * Per-row request errors are collected as alerts without ending the refresh.
 */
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
    // The alert takes this QString rather than what(), so the German text is not converted back
    // from std::string.
    QString text;
};

QHash<QString, StatusAnswer> queryEveryCode(const config::DetailConfig& settings,
                                            const QString& token, const QList<RegisterRow>& rows,
                                            QStringList& rowAlerts) {
    StatusSweep sweep = queryEveryStatus(
        settings.url, settings.proxies, token, rows,
        [&rowAlerts](const QString& code, const QString& error) {
            const QString text =
                QStringLiteral("Fehler beim Abrufen der aktualisierten Daten für ") + code +
                QStringLiteral(": ") + error;
            platform::printDiagnostic(text);
            // Appended as the rows fail, so the alerts follow the sweep's register order.
            rowAlerts << text;
        });
    if (sweep.missingUuidColumn)
        throw RefreshFailure(QStringLiteral("Die Spalte UUID fehlt in der Kopfzeile."));
    if (sweep.outerFailure)
        throw RefreshFailure(*sweep.outerFailure);
    return std::move(sweep.answers);
}

void runRefresh(RefreshOutcome& outcome) {
    platform::printDiagnostic(QStringLiteral("Manuelle Aktualisierung der qrcodes.csv..."));
    const std::optional<QString> token = readSessionToken();
    if (!token) {
        throw RefreshFailure(QStringLiteral("Die Datei token.txt wurde nicht gefunden."));
    }
    // A token file that exists but is empty is not an error: the refresh ends as NoToken with no
    // alert.
    if (token->isEmpty()) {
        platform::printDiagnostic(
            QStringLiteral("Kein Token vorhanden, kann keine API-Anfragen durchführen."));
        outcome.end = RefreshOutcome::End::NoToken;
        return;
    }
    const config::DetailConfig settings = config::readDetailConfig();
    const QrRegister qrRegister(settings.pathQrcodes);
    const QList<RegisterRow> rows = qrRegister.readMappings();
    // The answers are applied only after every row was asked, so a throw from queryEveryCode
    // leaves the register unwritten by this refresh.
    const auto answers = queryEveryCode(settings, *token, rows, outcome.alerts);
    qrRegister.applyStatusAnswers(answers);
    platform::printDiagnostic(QStringLiteral("Manuelle Aktualisierung abgeschlossen."));
}

} // namespace

RefreshOutcome manualUpdateQrcodesWork() {
    RefreshOutcome outcome;
    QString failure;
    try {
        runRefresh(outcome);
        return outcome;
    } catch (const StorageError& error) {
        // A lock failure gets no alert of its own; End::Locked lets the screen offer a retry.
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
    platform::printDiagnostic(text);
    outcome.end = RefreshOutcome::End::Failed;
    outcome.alerts << text;
    return outcome;
}

} // namespace qrcodes
