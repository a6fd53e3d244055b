/*
 * Runs the background refresh loop. The API address, proxies and token are read once into a
 * SyncSession. The loop then calls runSyncRound repeatedly with a pause after each round.
 * is_updating is raised only for the length of a round through a scoped guard. start_update_thread
 * runs this loop on one detached thread per process, guarded by an atomic flag.
 */
#include "qrcodes/core/service.h"

#include "config/config_file.h"
#include "platform/diagnostic_line.h"
#include "qrcodes/core/session_token.h"
#include "qrcodes/core/sync_round.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace service {

std::atomic<bool> is_updating{false};

namespace {

// Keeps the flag up for the lifetime of one round, whatever way the round ends.
class UpdatingFlag {
public:
    // Because the destructor clears the flag, an exception from a round also lowers it.
    UpdatingFlag() { is_updating = true; }
    ~UpdatingFlag() { is_updating = false; }
    UpdatingFlag(const UpdatingFlag&) = delete;
    UpdatingFlag& operator=(const UpdatingFlag&) = delete;
};

// Sleeps in a way that a stop request (tests) ends at once; in the program the process end
// simply takes the detached thread with it.
void pauseFor(std::chrono::milliseconds pause, const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    std::unique_lock lock(mutex);
    // The predicate never holds, so spurious wake-ups do not end the wait. Only the timeout or a
    // stop request does. The mutex is local because no other thread shares this wait.
    wakeUp.wait_for(lock, stop, pause, [] { return false; });
}

std::atomic<bool> g_threadStarted{false};
std::atomic<bool> g_threadAlive{false};

} // namespace

void printLine(const QString& line) {
    platform::printDiagnostic(line);
}

QString read_token(const Printer& print) {
    QString unreadable;
    const std::optional<QString> token = qrcodes::readSessionToken(&unreadable);
    if (token)
        return *token;
    // readSessionToken leaves `unreadable` empty for a missing file. This separates the two
    // messages. An existing empty file returns "" without either message.
    if (unreadable.isEmpty())
        print(QStringLiteral("Token-Datei nicht gefunden."));
    else
        print("Token-Datei kann nicht gelesen werden: " + unreadable);
    return QString();
}

QString endOfRoundLine(std::chrono::milliseconds pause) {
    // duration_cast truncates: 7200 s gives 120, and 90 s gives 1.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(pause).count();
    return QString("Aktualisierung abgeschlossen. Nächste Aktualisierung in %1 Minuten.")
        .arg(minutes);
}

void update_qrcodes(std::chrono::milliseconds pause) {
    LoopOptions options;
    options.pause = pause;
    update_qrcodes(options);
}

void update_qrcodes(const LoopOptions& options) {
    const Printer& print = options.print;
    SyncSession session;
    session.requestTimeout = options.requestTimeout;
    try {
        const config::ServiceConfig config = config::readServiceConfig();
        session.apiUrl = config.url;
        session.proxies = config.proxies;
    } catch (const ConfigError& error) {
        print("Hintergrund-Aktualisierung nicht gestartet: " + error.message());
        return;
    }
    session.token = read_token(print);
    // An empty token file ends the loop here too, because the trimmed token is "".
    if (session.token.isEmpty()) {
        print("Kein Token vorhanden, kann keine API-Anfragen durchführen.");
        return;
    }
    // The stop token is checked before each round, so a stop during the pause ends the loop
    // without another round.
    while (!options.stop.stop_requested()) {
        {
            const UpdatingFlag flag;
            print("Aktualisiere qrcodes.csv...");
            runSyncRound(session, print);
            print(endOfRoundLine(options.pause));
        }
        pauseFor(options.pause, options.stop);
    }
}

void start_update_thread(const Printer& print) {
    // exchange returns the previous value, so even concurrent callers get exactly one start. The
    // flag is never reset, so a thread that has returned is not restarted either.
    if (g_threadStarted.exchange(true)) {
        print("Update-Thread läuft bereits, kein Neustart erforderlich.");
        return;
    }
    print("Starte Thread...");
    g_threadAlive = true;
    // print is captured by copy because the detached thread outlives the caller's reference.
    std::thread([print] {
        LoopOptions options;
        options.print = print;
        update_qrcodes(options);
        g_threadAlive = false;
    }).detach();
    // g_threadAlive was set before the thread started, so this prints "True" unless the thread has
    // already returned, for example with no token.
    print(g_threadAlive ? "True" : "False");
    print("Thread gestartet.");
}

} // namespace service
