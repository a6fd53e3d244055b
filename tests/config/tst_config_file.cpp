/*
 * Tests config.ini as it is kept in the current working folder. init switches into a temporary
 * folder and removes any config.ini, so each test starts with no file. The tests cover four
 * things: the default file that the creating readers write when the file is missing, the service
 * reader that never creates it, the rule that an existing file is never completed or rewritten by
 * a reader that fails, and config::rewrite, which edits the file through an IniFile callback.
 */
#include "config/config_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// config.ini in the working folder: the default file and the readers' creation and errors.
class TestConfigFile : public QObject {
    Q_OBJECT

private slots:
    // All tests share the one temporary folder in m_dir; only config.ini is removed between them.
    void init();
    // Restores the working folder, so later tests and the process see the original path.
    void cleanup();
    void defaultFileIsByteExact();
    void creatingReadersCreateTheDefaults();
    void serviceReaderNeverCreates();
    void existingFileIsNeverCompleted();
    void detailReaderFallsBackOnlyForUserKeys();
    void duplicateUrlMakesEveryReaderFail();
    void rewriteAppendsUserSectionAtTheEnd();

private:
    // QVERIFY in a helper only returns from the helper, so a failed open shows as a failure but
    // the test itself goes on.
    static void writeConfig(const QByteArray& bytes);
    static QByteArray configBytes();

    QTemporaryDir m_dir;
    QString m_oldCurrent;
};

void TestConfigFile::init() {
    m_oldCurrent = QDir::currentPath();
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QFile::remove(config::kFileName);
}

void TestConfigFile::cleanup() {
    QDir::setCurrent(m_oldCurrent);
}

void TestConfigFile::writeConfig(const QByteArray& bytes) {
    QFile file(config::kFileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing or unreadable file reads as empty bytes, so comparisons against it fail clearly
// instead of throwing.
QByteArray TestConfigFile::configBytes() {
    QFile file(config::kFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Checks the default file byte for byte. It uses CRLF line ends and has a blank line after every
// section, including the last one. DZ_DEFAULT_API_HOST is spliced into the string literal at
// compile time.
void TestConfigFile::defaultFileIsByteExact() {
    config::createDefaultIfMissing();
    const QByteArray expected = "[API]\r\n"
                                "url = https://" DZ_DEFAULT_API_HOST "\r\n"
                                "\r\n"
                                "[PROXY]\r\n"
                                "http = \r\n"
                                "https = \r\n"
                                "\r\n"
                                "[DATABASE]\r\n"
                                "path_database = G:/datenbank.csv\r\n"
                                "path_qrcodes = G:/qrcodes.csv\r\n"
                                "\r\n"
                                "[WINDOW]\r\n"
                                "width = 1920\r\n"
                                "height = 1080\r\n"
                                "size_set = True\r\n"
                                "\r\n"
                                "[USER]\r\n"
                                "remember = False\r\n"
                                "username = \r\n"
                                "firstname = \r\n"
                                "lastname = \r\n"
                                "telephone = \r\n"
                                "\r\n";
    QCOMPARE(configBytes(), expected);
    // The default URL has no trailing slash, so callers can append paths that begin with a slash.
    QVERIFY(!config::defaultApiUrl().endsWith('/'));
}

// Each of the three creating readers, starting from no file, must write exactly the same bytes as
// the first one did.
void TestConfigFile::creatingReadersCreateTheDefaults() {
    const config::MainConfig main = config::readMainConfig();
    QCOMPARE(main.url, config::defaultApiUrl());
    QCOMPARE(main.proxies.http, QString());
    QCOMPARE(main.proxies.https, QString());
    const QByteArray created = configBytes();

    QFile::remove(config::kFileName);
    const config::RecordsConfig records = config::readRecordsConfig();
    QCOMPARE(records.pathDatabase, QString("G:/datenbank.csv"));
    QCOMPARE(records.pathQrcodes, QString("G:/qrcodes.csv"));
    QCOMPARE(configBytes(), created);

    QFile::remove(config::kFileName);
    const config::DetailConfig detail = config::readDetailConfig();
    QCOMPARE(detail.firstname, QString());
    // The detail reader also returns the database QR-code path, so it reads beyond the [USER]
    // section.
    QCOMPARE(detail.pathQrcodes, QString("G:/qrcodes.csv"));
    QCOMPARE(configBytes(), created);
}

// The service reader throws MissingSection naming [API] and must not leave a file behind.
void TestConfigFile::serviceReaderNeverCreates() {
    try {
        config::readServiceConfig();
        QFAIL("no error");
    } catch (const ConfigError& error) {
        QCOMPARE(error.kind(), ConfigError::Kind::MissingSection);
        QVERIFY(error.message().contains("[API]"));
    }
    QVERIFY(!QFile::exists(config::kFileName));
}

// This file has [API] but no [PROXY]. The main reader fails on the missing section and leaves the
// file's bytes untouched, rather than adding defaults.
void TestConfigFile::existingFileIsNeverCompleted() {
    const QByteArray partial = "[API]\r\nurl = http://h\r\n\r\n";
    writeConfig(partial);
    try {
        config::readMainConfig();
        QFAIL("no error");
    } catch (const ConfigError& error) {
        QCOMPARE(error.kind(), ConfigError::Kind::MissingSection);
        QVERIFY(error.message().contains("[PROXY]"));
    }
    QCOMPARE(configBytes(), partial);
}

// The files in this test use bare "\n" line ends and no blank lines, which the reader accepts.
void TestConfigFile::detailReaderFallsBackOnlyForUserKeys() {
    const QByteArray base = "[API]\nurl = u\n[PROXY]\nhttp = h\nhttps = s\n"
                            "[DATABASE]\npath_database = d\npath_qrcodes = q\n";
    // The key is written in mixed case but found by its lower-case name. The other [USER] keys,
    // which are absent, fall back to empty text.
    writeConfig(base + "[USER]\nLastName = Muster\n");
    const config::DetailConfig detail = config::readDetailConfig();
    QCOMPARE(detail.lastname, QString("Muster"));
    QCOMPARE(detail.firstname, QString());
    QCOMPARE(detail.telephone, QString());
    QCOMPARE(detail.proxies.http, QString("h"));
    QCOMPARE(detail.proxies.https, QString("s"));

    writeConfig(base);
    // Without any [USER] section the detail reader throws; only missing keys inside [USER] have a
    // fallback.
    QVERIFY_THROWS_EXCEPTION(ConfigError, config::readDetailConfig());
    writeConfig("[API]\nurl = u\n[PROXY]\nhttp = h\n");
    try {
        config::readDetailConfig();
        QFAIL("no error");
    } catch (const ConfigError& error) {
        QCOMPARE(error.kind(), ConfigError::Kind::MissingKey);
        // The missing [PROXY] key named https must surface as MissingKey, with the key name quoted
        // in the message.
        QVERIFY(error.message().contains("\"https\""));
    }
}

// The inserted line puts a second url key into [API], since it lands just before the [PROXY]
// header. Every reader must reject the file, and none may rewrite it.
void TestConfigFile::duplicateUrlMakesEveryReaderFail() {
    config::createDefaultIfMissing();
    QByteArray text = configBytes();
    text.replace("[PROXY]", "url = https://other\r\n[PROXY]");
    writeConfig(text);
    QVERIFY_THROWS_EXCEPTION(ConfigError, config::readMainConfig());
    QVERIFY_THROWS_EXCEPTION(ConfigError, config::readRecordsConfig());
    QVERIFY_THROWS_EXCEPTION(ConfigError, config::readDetailConfig());
    QVERIFY_THROWS_EXCEPTION(ConfigError, config::readServiceConfig());
    QCOMPARE(configBytes(), text);
}

// Two rewrites in a row. The first adds [USER] at the end. In the second, addSection on the
// now-existing [USER] does nothing and the new keys follow the old ones. Along the way the comment
// is dropped, Size_Set is written as size_set, and all line ends become CRLF.
void TestConfigFile::rewriteAppendsUserSectionAtTheEnd() {
    writeConfig("[API]\nurl = u\n# comment\n[WINDOW]\nSize_Set = False\n");
    config::rewrite([](IniFile& ini) {
        ini.addSection("USER");
        ini.setValue("USER", "firstname", "Anna");
        ini.setValue("USER", "lastname", "Muster");
        ini.setValue("USER", "telephone", "+49 1");
    });
    config::rewrite([](IniFile& ini) {
        ini.addSection("USER");
        ini.setBool("USER", "remember", true);
        ini.setValue("USER", "username", "anna");
    });
    QCOMPARE(configBytes(), QByteArray("[API]\r\nurl = u\r\n\r\n"
                                       "[WINDOW]\r\nsize_set = False\r\n\r\n"
                                       "[USER]\r\nfirstname = Anna\r\nlastname = Muster\r\n"
                                       "telephone = +49 1\r\nremember = True\r\nusername = anna\r\n"
                                       "\r\n"));
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_config_file.moc"
