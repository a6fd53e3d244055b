// What the storage layer reports on its own reaches the window as an alert, also when it comes
// from another thread than the user interface's.
#include "app/storage_alerts.h"
#include "shell/feedback.h"
#include "storage/storage_notices.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <thread>

class TestStorageAlerts : public QObject {
    Q_OBJECT

private slots:
    void sideFileIsShownAsAnAlert() {
        showStorageNoticesAsAlerts();
        QSignalSpy alerts(Feedback::instance(), &Feedback::alertRequested);
        std::thread worker([] {
            emit StorageNotices::instance()->sideFileKept(
                "G:/datenbank.csv", "G:/datenbank.csv.nach-absturz-20240607-101500-123");
        });
        worker.join();
        QVERIFY(alerts.wait(5000));
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.at(0).at(0).toString(), "Datei wiederhergestellt");
        const QString text = alerts.at(0).at(1).toString();
        QVERIFY2(text.contains(QDir::toNativeSeparators("„G:/datenbank.csv“")), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(
                     "„G:/datenbank.csv.nach-absturz-20240607-101500-123“")),
                 qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestStorageAlerts)
#include "tst_storage_alerts.moc"
