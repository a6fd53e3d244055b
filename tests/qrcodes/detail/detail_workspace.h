#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class Feedback;
class RetryRequest;

// A temporary working folder for one test: config.ini pointing at `apiUrl` and at the two CSV
// files inside the folder. The process works in it until the workspace is destroyed.
class DetailWorkspace {
public:
    explicit DetailWorkspace(const QString& apiUrl = QStringLiteral("http://127.0.0.1:9"));
    ~DetailWorkspace();
    DetailWorkspace(const DetailWorkspace&) = delete;
    DetailWorkspace& operator=(const DetailWorkspace&) = delete;

    QString path(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    void writeConfig(const QString& apiUrl) const;

    static constexpr auto kDatabase = "datenbank.csv";
    static constexpr auto kRegister = "qrcodes.csv";
    static const QByteArray kDatabaseHeader;
    static const QByteArray kRegisterHeader;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Waits until no operation runs behind the busy overlay (the results applied).
bool waitUntilIdle(int timeoutMs = 30000);
