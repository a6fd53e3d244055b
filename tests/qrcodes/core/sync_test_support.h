#pragma once

#include "qrcodes/core/service.h"

#include <QList>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

// Runs the synchronisation loop on its own thread with captured diagnostic lines, and ends it
// through the loop's stop token (the program itself never stops it).
class LoopRunner {
public:
    // atRoundEnd(n) runs on the loop thread right after the n-th round's last line.
    explicit LoopRunner(
        std::chrono::milliseconds pause, std::function<void(int)> atRoundEnd = {},
        int stopAfterRounds = 0,
        std::chrono::milliseconds requestTimeout = service::LoopOptions().requestTimeout)
        : m_atRoundEnd(std::move(atRoundEnd))
        , m_stopAfter(stopAfterRounds) {
        service::LoopOptions options;
        options.pause = pause;
        options.requestTimeout = requestTimeout;
        options.stop = m_stop.get_token();
        options.print = [this](const QString& line) { onLine(line); };
        m_thread = std::thread([this, options] {
            service::update_qrcodes(options);
            std::lock_guard lock(m_mutex);
            m_finished = true;
            m_changed.notify_all();
        });
    }
    ~LoopRunner() { stop(); }

    // Waits until the loop has ended on its own (stopAfterRounds, or no token).
    bool waitFinished(std::chrono::seconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [this] { return m_finished; });
    }
    bool waitForRounds(int rounds, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_rounds >= rounds; });
    }
    void stop() {
        m_stop.request_stop();
        if (m_thread.joinable())
            m_thread.join();
    }
    QStringList lines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    QList<bool> flagAtLines() const {
        std::lock_guard lock(m_mutex);
        return m_flags;
    }

private:
    void onLine(const QString& line) {
        int rounds = 0;
        {
            std::lock_guard lock(m_mutex);
            m_lines << line;
            m_flags << service::is_updating.load();
            if (line.startsWith("Aktualisierung abgeschlossen."))
                rounds = ++m_rounds;
        }
        if (rounds == 0)
            return;
        if (m_atRoundEnd)
            m_atRoundEnd(rounds);
        if (m_stopAfter > 0 && rounds >= m_stopAfter)
            m_stop.request_stop();
        m_changed.notify_all();
    }

    std::function<void(int)> m_atRoundEnd;
    int m_stopAfter = 0;
    std::stop_source m_stop;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_lines;
    QList<bool> m_flags;
    int m_rounds = 0;
    bool m_finished = false;
    std::thread m_thread;
};
