#include "config/config_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// config.ini in the working folder: the default file and the readers' creation and errors.
class TestConfigFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void default_file_is_byte_exact();
    void creating_readers_create_the_defaults();
    void service_reader_never_creates();
    void existing_file_is_never_completed();
    void detail_reader_falls_back_only_for_user_keys();
    void duplicate_url_makes_every_reader_fail();
    void rewrite_appends_user_section_at_the_end();

private:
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

QByteArray TestConfigFile::configBytes() {
    QFile file(config::kFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestConfigFile::default_file_is_byte_exact() {
    config::create_default_if_missing();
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
    QVERIFY(!config::defaultApiUrl().endsWith('/'));
}

void TestConfigFile::creating_readers_create_the_defaults() {
    const config::MainConfig main = config::read_main_config();
    QCOMPARE(main.url, config::defaultApiUrl());
    QCOMPARE(main.proxies.http, QString());
    QCOMPARE(main.proxies.https, QString());
    const QByteArray created = configBytes();

    QFile::remove(config::kFileName);
    const config::RecordsConfig records = config::read_records_config();
    QCOMPARE(records.pathDatabase, QString("G:/datenbank.csv"));
    QCOMPARE(records.pathQrcodes, QString("G:/qrcodes.csv"));
    QCOMPARE(configBytes(), created);

    QFile::remove(config::kFileName);
    const config::DetailConfig detail = config::read_detail_config();
    QCOMPARE(detail.firstname, QString());
    QCOMPARE(detail.pathQrcodes, QString("G:/qrcodes.csv"));
    QCOMPARE(configBytes(), created);
}

void TestConfigFile::service_reader_never_creates() {
    try {
        config::read_service_config();
        QFAIL("no error");
    } catch (const ConfigError& error) {
        QCOMPARE(error.kind(), ConfigError::Kind::MissingSection);
        QVERIFY(error.message().contains("[API]"));
    }
    QVERIFY(!QFile::exists(config::kFileName));
}

void TestConfigFile::existing_file_is_never_completed() {
    const QByteArray partial = "[API]\r\nurl = http://h\r\n\r\n";
    writeConfig(partial);
    try {
        config::read_main_config();
        QFAIL("no error");
    } catch (const ConfigError& error) {
        QCOMPARE(error.kind(), ConfigError::Kind::MissingSection);
        QVERIFY(error.message().contains("[PROXY]"));
    }
    QCOMPARE(configBytes(), partial);
}

void TestConfigFile::detail_reader_falls_back_only_for_user_keys() {
    const QByteArray base = "[API]\nurl = u\n[PROXY]\nhttp = h\nhttps = s\n"
                            "[DATABASE]\npath_database = d\npath_qrcodes = q\n";
    writeConfig(base + "[USER]\nLastName = Muster\n");
    const config::DetailConfig detail = config::read_detail_config();
    QCOMPARE(detail.lastname, QString("Muster"));
    QCOMPARE(detail.firstname, QString());
    QCOMPARE(detail.telephone, QString());
    QCOMPARE(detail.proxies.http, QString("h"));
    QCOMPARE(detail.proxies.https, QString("s"));

    writeConfig(base);
    QVERIFY_THROWS_EXCEPTION(ConfigError, config::read_detail_config());
    writeConfig("[API]\nurl = u\n[PROXY]\nhttp = h\n");
    try {
        config::read_detail_config();
        QFAIL("no error");
    } catch (const ConfigError& error) {
        QCOMPARE(error.kind(), ConfigError::Kind::MissingKey);
        QVERIFY(error.message().contains("\"https\""));
    }
}

void TestConfigFile::duplicate_url_makes_every_reader_fail() {
    config::create_default_if_missing();
    QByteArray text = configBytes();
    text.replace("[PROXY]", "url = https://other\r\n[PROXY]");
    writeConfig(text);
    QVERIFY_THROWS_EXCEPTION(ConfigError, config::read_main_config());
    QVERIFY_THROWS_EXCEPTION(ConfigError, config::read_records_config());
    QVERIFY_THROWS_EXCEPTION(ConfigError, config::read_detail_config());
    QVERIFY_THROWS_EXCEPTION(ConfigError, config::read_service_config());
    QCOMPARE(configBytes(), text);
}

void TestConfigFile::rewrite_appends_user_section_at_the_end() {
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
