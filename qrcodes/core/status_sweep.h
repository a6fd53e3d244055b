#pragma once

#include "platform/http_client.h"
#include "qrcodes/core/qr_register.h"
#include "qrcodes/core/status_rule.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qrcodes {

struct StatusSweep {
    QHash<QString, StatusAnswer> answers; // by code, for QrRegister::applyStatusAnswers
    bool missingUuidColumn = false;       // the register has no UUID column: nothing was asked
    std::optional<QString> outerFailure;  // an answer that ends the sweep (see StatusQueryResult)
};

using RowErrorSink = std::function<void(const QString& code, const QString& error)>;

// Asks the status of every register row's code in register order, over one connection. A row
// whose request fails is handed to `onRowError` and left out; the sweep goes on with the next.
// Only when a request could not even go out because no connection came about (name not found,
// refused, proxy or tunnel refused, connecting or the TLS handshake failed or timed out) are the
// remaining rows handed to `onRowError` with that same error without asking again: one wait, not
// one per code. A request that went out and failed (an answer too late, an error status, a
// broken-off answer) fails its own row only: the service is there, and one slow code must not
// cost the others their status. The background sync and the manual refresh share it.
StatusSweep
queryEveryStatus(const QString& apiUrl, const platform::Proxies& proxies, const QString& token,
                 const QList<RegisterRow>& rows, const RowErrorSink& onRowError,
                 std::chrono::milliseconds perRequestTimeout = platform::timeouts::kRequest);

} // namespace qrcodes
