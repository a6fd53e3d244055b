/*
 * Gives a detail-screen test its own temporary working folder. The constructor makes that folder
 * current and writes a config.ini whose database and register paths point inside it. The
 * destructor restores the previous folder. write and read address files by name within the folder,
 * and waitUntilIdle waits for queued work and the busy indicator to finish before a test checks
 * results.
 */
#include "detail_workspace.h"

#include "shell/busy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

const QByteArray DetailWorkspace::kDatabaseHeader =
    "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n";
const QByteArray DetailWorkspace::kRegisterHeader = "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n";

DetailWorkspace::DetailWorkspace(const QString& apiUrl)
    : m_previous(QDir::currentPath()) {
    QDir::setCurrent(m_dir.path());
    writeConfig(apiUrl);
}

DetailWorkspace::~DetailWorkspace() {
    QDir::setCurrent(m_previous);
}

QString DetailWorkspace::path(const QString& name) const {
    return m_dir.filePath(name);
}

// Truncates any earlier content; a failed open or a short write ends the whole run through qFatal.
void DetailWorkspace::write(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(name));
    }
}

QByteArray DetailWorkspace::read(const QString& name) const {
    QFile file(path(name));
    // A missing file reads as empty bytes, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void DetailWorkspace::writeConfig(const QString& apiUrl) const {
    const QString config =
        QStringLiteral("[API]\r\nurl = %1\r\n\r\n"
                       "[PROXY]\r\nhttp = \r\nhttps = \r\n\r\n"
                       "[DATABASE]\r\npath_database = %2\r\npath_qrcodes = %3\r\n\r\n"
                       "[WINDOW]\r\nwidth = 1280\r\nheight = 800\r\nsize_set = True\r\n\r\n"
                       "[USER]\r\nremember = False\r\nusername = \r\n"
                       "firstname = Erika\r\nlastname = Muster\r\ntelephone = 0301234\r\n")
            .arg(apiUrl, path(QString::fromLatin1(kDatabase)),
                 path(QString::fromLatin1(kRegister)));
    // The file is written in the local 8-bit encoding.
    write(QStringLiteral("config.ini"), config.toLocal8Bit());
}

// Returns false if the busy indicator is still active after timeoutMs, and true once it has gone
// idle.
bool waitUntilIdle(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Let a queued start run, then wait until the last result has been applied.
    QCoreApplication::processEvents();
    while (Busy::instance()->active()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(10);
    }
    // A last pass delivers anything that was queued as the busy state ended.
    QCoreApplication::processEvents();
    return true;
}
