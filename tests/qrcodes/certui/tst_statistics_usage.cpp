/*
 * Checks what readStatisticsUsage reports for a register file in a temporary folder. Well-formed
 * rows give per-month use counts. A missing or empty file gives empty counts and no problem.
 * Undecodable bytes, a missing header, a config without its DATABASE section, or a register locked
 * elsewhere give empty counts and a German reason. Each test starts from a default config whose
 * register path points into the temporary folder.
 */
#include "config/config_file.h"
#include "platform/file_lock.h"
#include "qrcodes/statistics_usage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failing QVERIFY here returns only from this helper, not from the calling test, which then goes
// on with whatever the file holds.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Starts from the default settings so that only the register path differs; the config is written
// under its bare file name, into the current folder that initTestCase set.
void writeConfig(const QString& registerPath) {
    IniFile ini = config::defaults();
    ini.setValue("DATABASE", "path_qrcodes", registerPath);
    ini.write(config::kFileName);
}

// Semicolon-separated with CRLF line ends; the rows below put their dates only in UseDate, so that
// is the column the counts come from.
const QByteArray kHeader = "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n";

} // namespace

// What the statistics screen gets from the register: counts, or zeros and the reason.
class TestStatisticsUsage : public QObject {
    Q_OBJECT
private:
    QTemporaryDir tmp;

    QString registerPath() const { return tmp.filePath("qrcodes.csv"); }

private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        // Making the temporary folder current keeps every test's config file inside it rather than
        // in the working folder.
        QVERIFY(QDir::setCurrent(tmp.path()));
    }

    // Runs before each test: the register is removed for the missing-register case, and the config
    // is rewritten because a data row may have replaced it.
    void init() {
        QFile::remove(registerPath());
        writeConfig(registerPath());
    }

    // Rows from March 2024, March 2025 and December 2024 give {3: 2, 12: 1}, so months are counted
    // across years; timestamps with one, three or six fractional digits are all counted.
    void countsUsesPerMonth() {
        writeFile(registerPath(), kHeader + "a;o;c;2024-03-05T10:00:00.000Z;verwendet\r\n"
                                            "b;o;c;2025-03-31T23:59:59.5Z;verwendet\r\n"
                                            "c;o;c;2024-12-01T00:00:00.123456Z;verwendet\r\n");
        const qrcodes::StatisticsUsage usage = qrcodes::readStatisticsUsage();
        QCOMPARE(usage.monthlyCounts, (QMap<int, int>{{3, 2}, {12, 1}}));
        QCOMPARE(usage.problem, QString());
    }

    // A missing register is an ordinary state (nothing issued yet): zeros without a complaint.
    void missingRegisterGivesZerosWithoutProblem() {
        const qrcodes::StatisticsUsage usage = qrcodes::readStatisticsUsage();
        QVERIFY(usage.monthlyCounts.isEmpty());
        QCOMPARE(usage.problem, QString());
        // Reading must not create the register as a side effect.
        QVERIFY(!QFile::exists(registerPath()));
    }

    // A register of 0 bytes is a register without rows, as for the QR list.
    void emptyRegisterGivesZerosWithoutProblem() {
        writeFile(registerPath(), {});
        const qrcodes::StatisticsUsage usage = qrcodes::readStatisticsUsage();
        QVERIFY(usage.monthlyCounts.isEmpty());
        QCOMPARE(usage.problem, QString());
    }

    // Each row gives the register bytes, optional replacement config bytes and a fragment that the
    // reason must contain; the blank-first-line row checks that the message quotes the register's
    // full native path.
    void unreadableRegisterGivesZerosAndReason_data() {
        QTest::addColumn<QByteArray>("registerContent");
        QTest::addColumn<QByteArray>("configContent");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not UTF-8") << kHeader + "a;o;c;2024-03-05T10:00:00.000Z;verwendet \xfc\r\n"
                                   << QByteArray() << "ist nicht in UTF-8 kodiert.";
        QTest::newRow("blank first line")
            << QByteArray("\r\na;o;c;2024-03-05T10:00:00.000Z;verwendet\r\n") << QByteArray()
            << "Die Datei „" + QDir::toNativeSeparators(tmp.filePath("qrcodes.csv")) +
                   "“ hat keine Kopfzeile.";
        QTest::newRow("only a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") << QByteArray() << "hat keine Kopfzeile.";
        QTest::newRow("config.ini without DATABASE")
            << kHeader << QByteArray("[API]\r\nurl = https://x\r\n") << "config.ini";
    }
    void unreadableRegisterGivesZerosAndReason() {
        QFETCH(QByteArray, registerContent);
        QFETCH(QByteArray, configContent);
        QFETCH(QString, reason);
        writeFile(registerPath(), registerContent);
        // An empty configContent keeps the config that init wrote, so only the register is at
        // fault.
        if (!configContent.isEmpty())
            writeFile(config::kFileName, configContent);
        const qrcodes::StatisticsUsage usage = qrcodes::readStatisticsUsage();
        QVERIFY(usage.monthlyCounts.isEmpty());
        // Every reason follows one fixed opening sentence; the full message is printed if a check
        // fails.
        QVERIFY2(usage.problem.startsWith("Die Statistik konnte nicht berechnet werden. "),
                 qPrintable(usage.problem));
        QVERIFY2(usage.problem.contains(reason), qPrintable(usage.problem));
    }

    // Another workstation holds the register for longer than the lock wait (10 s).
    void lockedRegisterGivesZerosAndReason() {
        writeFile(registerPath(), kHeader + "a;o;c;2024-03-05T10:00:00.000Z;verwendet\r\n");
        QFile held(registerPath());
        QVERIFY(held.open(QIODevice::ReadWrite));
        // The lock stays held on this handle for the whole read, so the reader runs into its wait
        // limit before giving up.
        std::optional<platform::FileLock> lock = platform::FileLock::acquire(held.handle());
        QVERIFY(lock);
        const qrcodes::StatisticsUsage usage = qrcodes::readStatisticsUsage();
        QVERIFY(usage.monthlyCounts.isEmpty());
        QVERIFY2(usage.problem.contains("wird gerade von einem anderen Benutzer verwendet"),
                 qPrintable(usage.problem));
    }
};

// No GUI application is needed to read the register.
QTEST_GUILESS_MAIN(TestStatisticsUsage)
#include "tst_statistics_usage.moc"
