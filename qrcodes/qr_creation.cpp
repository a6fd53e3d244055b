/*
 * Creates one QR code at the REST service and records it in the register. It reads the
 * configuration, sends the request, logs the answer with the token masked, and appends the new
 * row. Each early return carries a Kind that says how far it got, so the caller can tell a code
 * never sent from one created but not recorded, whose row comes back with the outcome.
 */
#include "qrcodes/qr_creation.h"

#include "config/config_file.h"
#include "platform/answer_excerpt.h"
#include "platform/diagnostic_line.h"
#include "platform/http_client.h"
#include "platform/secret_mask.h"
#include "qrcodes/core/qr_register.h"
#include "qrcodes/core/qr_rest.h"
#include "qrcodes/transfer_message.h"
#include "storage/storage_error.h"

namespace qrcodes {

csv::Row newRegisterRow(const QString& qrUuid, const QString& ownerUuid, const QString& createdAt) {
    // Code UUID, owner UUID, creation time, then a placeholder for the missing update date and the
    // status "gültig".
    return {qrUuid, ownerUuid, createdAt, QStringLiteral("kein Aktualisierungsdatum"),
            QStringLiteral("gültig")};
}

CreationOutcome createAndRecord(const QString& token, const QString& qrUuid,
                                const QString& ownerUuid) {
    using Kind = CreationOutcome::Kind;
    config::DetailConfig settings;
    try {
        settings = config::readDetailConfig();
    } catch (const ConfigError& error) {
        // Returning here happens before any request, so nothing exists at the service.
        return {Kind::ConfigFailed, error.message(), {}};
    }

    platform::HttpClient client;
    const CreationResult result =
        createQrCodeRequest(client, settings.url, settings.proxies, token, qrUuid);
    if (result.error) {
        // The token is masked in the error text before it is printed.
        platform::printDiagnostic(QStringLiteral("Fehler: ") +
                                  platform::maskSecrets(result.error->message, {token}));
        return {Kind::NoAnswer, describeTransferError(*result.error, settings.url), {}};
    }
    // The excerpt, token masked, serves both as the printed answer and as the Refused detail.
    const QString body = platform::answerExcerpt(QString::fromUtf8(result.body), {token});
    if (result.status != 200) {
        platform::printDiagnostic(QStringLiteral("Fehler: ") + body);
        return {Kind::Refused, body, {}};
    }
    platform::printDiagnostic(QStringLiteral("Erfolgreich an die API gesendet."));
    platform::printDiagnostic(QStringLiteral("Erfolgreich: ") + body);
    // The service has created the code, but without a time stamp there is no row to write, so
    // nothing is appended.
    if (!result.createdAt || result.createdAt->isEmpty()) {
        return {Kind::NoCreatedAt, {}, {}};
    }
    platform::printDiagnostic(QStringLiteral("CreatedAt: ") + *result.createdAt);

    CreationOutcome outcome{
        Kind::Recorded, {}, newRegisterRow(qrUuid, ownerUuid, *result.createdAt)};
    try {
        // The row is stored in the outcome before the append, so when the append throws it still
        // travels back to the caller; a lock failure is told apart from other storage failures.
        QrRegister(settings.pathQrcodes).append(outcome.row);
    } catch (const StorageError& error) {
        outcome.kind = error.kind() == StorageError::Kind::LockFailed ? Kind::RegisterLocked
                                                                      : Kind::RegisterFailed;
        outcome.detail = error.message();
    }
    return outcome;
}

} // namespace qrcodes
