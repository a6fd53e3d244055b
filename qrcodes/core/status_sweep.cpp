#include "qrcodes/core/status_sweep.h"

#include "qrcodes/core/qr_rest.h"

namespace qrcodes {

StatusSweep queryEveryStatus(const QString& apiUrl, const platform::Proxies& proxies,
                             const QString& token, const QList<RegisterRow>& rows,
                             const RowErrorSink& onRowError,
                             std::chrono::milliseconds perRequestTimeout) {
    platform::HttpClient client;
    StatusSweep sweep;
    // Once no connection to the service came about, every further row would wait just as long
    // for the same outcome: those rows get the same error without being asked. A request that
    // went out and failed says nothing about the next one.
    std::optional<QString> unreachable;
    for (const RegisterRow& row : rows) {
        const auto code = row.constFind(QStringLiteral("UUID"));
        if (code == row.constEnd()) {
            sweep.missingUuidColumn = true;
            return sweep;
        }
        if (unreachable) {
            onRowError(*code, *unreachable);
            continue;
        }
        const StatusQueryResult result =
            queryStatus(client, apiUrl, proxies, token, *code, perRequestTimeout);
        if (result.requestError) {
            if (result.unreachable)
                unreachable = result.requestError;
            onRowError(*code, *result.requestError);
        } else if (result.outerFailure) {
            sweep.outerFailure = result.outerFailure;
            return sweep;
        } else if (result.answer) {
            sweep.answers.insert(*code, *result.answer);
        }
    }
    return sweep;
}

} // namespace qrcodes
