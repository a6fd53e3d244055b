#include "qrcodes/qr_creation.h"

#include "config/config_file.h"
#include "platform/answer_excerpt.h"
#include "platform/diagnostic_line.h"
#include "platform/http_client.h"
#include "qrcodes/core/qr_register.h"
#include "qrcodes/core/qr_rest.h"
#include "qrcodes/transfer_message.h"
#include "storage/storage_error.h"

namespace qrcodes {

csv::Row new_register_row(const QString& qrUuid, const QString& ownerUuid,
                          const QString& createdAt) {
    return {qrUuid, ownerUuid, createdAt, QStringLiteral("kein Aktualisierungsdatum"),
            QStringLiteral("gültig")};
}

CreationOutcome create_and_record(const QString& token, const QString& qrUuid,
                                  const QString& ownerUuid) {
    using Kind = CreationOutcome::Kind;
    config::DetailConfig settings;
    try {
        settings = config::read_detail_config();
    } catch (const ConfigError& error) {
        return {Kind::ConfigFailed, error.message(), {}};
    }

    platform::HttpClient client;
    const CreationResult result =
        create_qr_code_request(client, settings.url, settings.proxies, token, qrUuid);
    if (result.error) {
        platform::print_diagnostic(QStringLiteral("Fehler: ") + result.error->message);
        return {Kind::NoAnswer, describe_transfer_error(*result.error), {}};
    }
    const QString body = platform::answer_excerpt(QString::fromUtf8(result.body), {token});
    if (result.status != 200) {
        platform::print_diagnostic(QStringLiteral("Fehler: ") + body);
        return {Kind::Refused, body, {}};
    }
    platform::print_diagnostic(QStringLiteral("Erfolgreich an die API gesendet."));
    platform::print_diagnostic(QStringLiteral("Erfolgreich: ") + body);
    if (!result.createdAt || result.createdAt->isEmpty()) {
        return {Kind::NoCreatedAt, {}, {}};
    }
    platform::print_diagnostic(QStringLiteral("CreatedAt: ") + *result.createdAt);

    CreationOutcome outcome{
        Kind::Recorded, {}, new_register_row(qrUuid, ownerUuid, *result.createdAt)};
    try {
        QrRegister(settings.pathQrcodes).append(outcome.row);
    } catch (const StorageError& error) {
        outcome.kind = error.kind() == StorageError::Kind::LockFailed ? Kind::RegisterLocked
                                                                      : Kind::RegisterFailed;
        outcome.detail = error.message();
    }
    return outcome;
}

} // namespace qrcodes
