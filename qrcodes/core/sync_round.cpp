/*
 * Runs one background sync round: it reads the register path from the configuration, reads the
 * register's rows, asks every code's status through the shared sweep and applies the answers to
 * the register. Per-row request errors only print a line. A missing UUID column or an outer
 * failure makes queryAll throw RoundFailure. runSyncRound catches that, as well as configuration
 * and storage errors, prints one message, and writes nothing.
 */
#include "qrcodes/core/sync_round.h"

#include "config/config_file.h"
#include "qrcodes/core/qr_register.h"
#include "qrcodes/core/status_sweep.h"
#include "storage/storage_error.h"

#include <stdexcept>

namespace service {

namespace {

// A failure that ends the round: decoded answers lacking what the status rule needs, or a
// register without the UUID column.
class RoundFailure : public std::runtime_error {
public:
    explicit RoundFailure(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

QHash<QString, qrcodes::StatusAnswer> queryAll(const SyncSession& session,
                                               const QList<qrcodes::RegisterRow>& rows,
                                               const QString& path, const Printer& print) {
    qrcodes::StatusSweep sweep = qrcodes::queryEveryStatus(
        session.apiUrl, session.proxies, session.token, rows,
        [&print](const QString& code, const QString& error) {
            print(QString("Fehler beim Abrufen der aktualisierten Daten für %1: %2")
                      .arg(code, error));
        },
        session.requestTimeout);
    // Checked before outerFailure: the sweep returned at a row without the UUID column, and its
    // answers are discarded.
    if (sweep.missingUuidColumn)
        throw RoundFailure(QString("%1: Spalte \"UUID\" fehlt").arg(path));
    if (sweep.outerFailure)
        throw RoundFailure(*sweep.outerFailure);
    return std::move(sweep.answers);
}

} // namespace

void runSyncRound(const SyncSession& session, const Printer& print) {
    QString error;
    try {
        const QString path = config::readServiceConfig().pathQrcodes;
        const qrcodes::QrRegister qrRegister(path);
        const QList<qrcodes::RegisterRow> rows = qrRegister.readMappings();
        if (rows.isEmpty())
            return; // nothing to query, and the file stays as it is
        qrRegister.applyStatusAnswers(queryAll(session, rows, path, print));
        return;
    } catch (const ConfigError& failure) {
        error = failure.message();
    } catch (const StorageError& failure) {
        error = failure.message();
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    } catch (...) {
        error = QStringLiteral("unbekannter Fehler");
    }
    print("Fehler beim Lesen/Schreiben der qrcodes.csv: " + error);
}

} // namespace service
