#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace recordsTest {

// A temporary working folder holding config.ini (record database "datenbank.csv" in that folder)
// and, when given, the database's bytes. The program's working folder is switched to it for the
// fixture's lifetime, as the program addresses config.ini relative to it.
class WorkingFolder {
public:
    explicit WorkingFolder(const QByteArray& database = {})
        : m_previous(QDir::currentPath()) {
        QDir::setCurrent(m_dir.path());
        write("config.ini", "[API]\r\nurl = http://127.0.0.1:9\r\n\r\n"
                            "[PROXY]\r\nhttp = \r\nhttps = \r\n\r\n"
                            "[DATABASE]\r\npath_database = datenbank.csv\r\n"
                            "path_qrcodes = qrcodes.csv\r\n\r\n"
                            "[WINDOW]\r\nwidth = 1280\r\nheight = 800\r\nsize_set = True\r\n\r\n"
                            "[USER]\r\nremember = False\r\nusername = \r\nfirstname = \r\n"
                            "lastname = \r\ntelephone = \r\n");
        if (!database.isNull())
            write("datenbank.csv", database);
    }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
    }

    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool remove(const QString& name) const { return QFile::remove(path(name)); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

inline const QByteArray kHeaderLine =
    "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n";

} // namespace recordsTest
