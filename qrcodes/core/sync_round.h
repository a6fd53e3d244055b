#pragma once

#include "platform/http_client.h"
#include "qrcodes/core/service.h"

#include <QString>

namespace service {

// What the thread keeps from its start for all rounds.
struct SyncSession {
    QString apiUrl;
    platform::Proxies proxies;
    QString token;
    std::chrono::milliseconds requestTimeout = platform::timeouts::kRequest;
};

// One round: the register path read afresh from config.ini, the register read under the lock,
// one status query per row in file order, then the statuses applied by QR UUID to what the file
// holds at that moment. A row's request error is reported and skips that row; any other failure
// is reported and ends the round with nothing written. Never throws.
void runSyncRound(const SyncSession& session, const Printer& print);

} // namespace service
