#pragma once

#include "platform/http_types.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>

// Background synchronisation of the QR code register with the REST service: a thread that
// queries the status of every code, writes used codes back and pauses, for as long as the
// process lives. It touches no user interface and reports through diagnostic lines only.
namespace service {

inline constexpr std::chrono::seconds kPause{7200};

using Printer = std::function<void(const QString& line)>;
void printLine(const QString& line); // one diagnostic line on standard output

// True while a round runs (also while it fails); read by the manual refresh.
extern std::atomic<bool> is_updating;

// token.txt in the working folder, trimmed; "" when missing ("Token-Datei nicht gefunden.").
QString read_token(const Printer& print = printLine);

// "Aktualisierung abgeschlossen. Nächste Aktualisierung in <minutes> Minuten."
QString endOfRoundLine(std::chrono::milliseconds pause);

struct LoopOptions {
    std::chrono::milliseconds pause = kPause;
    Printer print = printLine;
    std::stop_token stop; // production never stops; tests end the loop with it
    // Bound of each status query; tests shorten it to meet a slow service in good time.
    std::chrono::milliseconds requestTimeout = platform::timeouts::kRequest;
};

// The thread body: reads the API address, proxies and token once, then runs rounds with a pause
// after each. Returns at once without a token (or without a readable configuration).
void update_qrcodes(std::chrono::milliseconds pause = kPause);
void update_qrcodes(const LoopOptions& options);

// Starts the thread once per process, detached so that it never delays the program's end, and
// writes the start lines ("Starte Thread...", whether it runs, "Thread gestartet."), or
// "Update-Thread läuft bereits, kein Neustart erforderlich." on every later call.
void start_update_thread(const Printer& print = printLine);

} // namespace service
