#include "child_process.h"
#include "storage/rollback_journal.h"
#include "storage/shared_csv_file.h"
#include "storage_test_util.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kRows = 300;
constexpr int kKills = 30;

QByteArray fileWithValue(const QString& value, csv::ByteOrderMark mark) {
    csv::Table table{{"UUID", "Wert", "Text"}, {}};
    for (int i = 0; i < kRows; ++i)
        table.rows.append({QStringLiteral("row-%1").arg(i), value, "etwas Text; mit \"Zeichen\""});
    return csv::serialize(table, mark);
}

} // namespace

Q_DECLARE_METATYPE(csv::ByteOrderMark)

class TestCrashSafety : public QObject {
    Q_OBJECT

private slots:
    // A writer killed at random moments of its rewrites: the next access must find either the
    // complete old or the complete new content, never a mix or a truncated file. With no other
    // writer nothing was appended, so nothing is set aside either, whether the rewrite makes
    // the file longer or shorter. A file that starts with a byte-order mark keeps it throughout.
    void killedRewriteLeavesOldOrNewContent_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<csv::ByteOrderMark>("mark");
        QTest::newRow("same length") << "A"
                                     << "B" << csv::ByteOrderMark::Omitted;
        QTest::newRow("growing and shrinking")
            << "A"
            << "ein deutlich längerer Wert" << csv::ByteOrderMark::Omitted;
        QTest::newRow("growing and shrinking, with a byte-order mark")
            << "A"
            << "ein deutlich längerer Wert" << csv::ByteOrderMark::Written;
    }
    void killedRewriteLeavesOldOrNewContent() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(csv::ByteOrderMark, mark);
        QTemporaryDir dir;
        const QString path = dir.filePath("register.csv");
        const QByteArray allA = fileWithValue(a, mark), allB = fileWithValue(b, mark);
        storageTest::writeBytes(path, allA);
        QRandomGenerator random(4711);
        int interrupted = 0;
        for (int round = 0; round < kKills; ++round) {
            storageTest::ChildProcess writer({"flip", path, a, b});
            QVERIFY(writer.waitForLine("started"));
            QTest::qSleep(20 + random.bounded(100));
            writer.process().kill();
            QVERIFY(writer.process().waitForFinished(5000));
            if (storage::journal::exists(path))
                ++interrupted;

            SharedCsvFile(path, {}).read(); // the access that repairs
            const QByteArray now = storageTest::readBytes(path);
            QVERIFY2(now == allA || now == allB, qPrintable(QString::number(round)));
            QVERIFY(!storage::journal::exists(path));
            QCOMPARE(QDir(dir.path()).entryList({"register.csv.nach-absturz-*"}, QDir::Files),
                     QStringList());
        }
        qInfo("%d of %d kills hit a rewrite between journal and finished write", interrupted,
              kKills);
        QVERIFY(interrupted > 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crash_safety.moc"
