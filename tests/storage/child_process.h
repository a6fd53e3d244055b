#pragma once

#include <QProcess>
#include <QStringList>
#include <memory>

namespace storageTest {

// A storage_child run that is always reaped: the destructor kills it if it still runs, so a
// failing test leaves no process behind.
class ChildProcess {
public:
    explicit ChildProcess(const QStringList& args)
        : m_process(std::make_unique<QProcess>()) {
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(QStringLiteral(STORAGE_CHILD_PATH), args);
    }
    ~ChildProcess() {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&&) = default;

    QProcess& process() { return *m_process; }

    // Waits for a line on the child's stdout; false if it did not come in time.
    bool waitForLine(const QByteArray& line, int timeoutMs = 10000) {
        while (!m_process->canReadLine()) {
            if (!m_process->waitForReadyRead(timeoutMs))
                return false;
        }
        return m_process->readLine().trimmed() == line;
    }

    // Exit code after a normal end, or -1.
    int finish(int timeoutMs) {
        if (!m_process->waitForFinished(timeoutMs) ||
            m_process->exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process->exitCode();
    }

private:
    std::unique_ptr<QProcess> m_process;
};

} // namespace storageTest
