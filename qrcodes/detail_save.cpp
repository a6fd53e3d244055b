/*
 * Saves edited record fields into the configured record database and turns each failure into a
 * SaveOutcome the screen can act on.
 */
#include "qrcodes/detail_save.h"

#include "config/config_file.h"
#include "storage/storage_error.h"

namespace qrcodes {

SaveOutcome saveRecordFields(const QString& ownerUuid, const records::FieldList& fields) {
    // A null owner gives NoMatch without reading the configuration or opening the database.
    if (ownerUuid.isNull()) {
        return {SaveOutcome::Kind::NoMatch, {}};
    }
    const QString prefix = QStringLiteral("Der Datensatz konnte nicht gespeichert werden: ");
    try {
        const records::RecordDatabase database(config::readDetailConfig().pathDatabase);
        return {database.replaceFields(ownerUuid, fields) ? SaveOutcome::Kind::Saved
                                                          : SaveOutcome::Kind::NoMatch,
                {}};
    } catch (const StorageError& error) {
        // A lock failure carries no message, so the screen offers a retry instead of an alert.
        if (error.kind() == StorageError::Kind::LockFailed) {
            return {SaveOutcome::Kind::Locked, {}};
        }
        return {SaveOutcome::Kind::Failed, prefix + error.message()};
    } catch (const ConfigError& error) {
        return {SaveOutcome::Kind::Failed, prefix + error.message()};
    }
}

} // namespace qrcodes
