// The record list's file accesses through the busy overlay: failures shown in German with the
// list left as it was, the edit stored into what the file holds now, the lock failure's retry.
#include "fake_detail_screen.h"
#include "platform/file_lock.h"
#include "records/edit_entry_popup.h"
#include "records/rv.h"
#include "records_fixture.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"

#include <QSignalSpy>
#include <QTest>

using recordsTest::kHeaderLine;
using recordsTest::WorkingFolder;

namespace {

const QByteArray kDatabase = kHeaderLine +
                             "u-0;Herr;Jürgen;Müller;Hauptstraße;1;Velmarode;00000\r\n"
                             "u-1;Frau;Anna;Schmidt;Bergweg;12a;Kassel;34117\r\n"
                             "u-2;Herr;Max;Weber;Am Markt;3;Velmarode;00000\r\n";

bool load(RV& rv) {
    QSignalSpy loaded(&rv, &RV::loaded);
    rv.load_csv_data();
    return loaded.wait(5000);
}

} // namespace

class TestRecordsStorage : public QObject {
    Q_OBJECT

private slots:
    void loadFailureKeepsTheList_data() {
        QTest::addColumn<QByteArray>("bytes"); // null: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray()
                                 << "Die Datei „datenbank.csv“ wurde nicht gefunden.";
        QTest::newRow("empty") << QByteArray("")
                               << "Die Datei „datenbank.csv“ hat keine Kopfzeile.";
        QTest::newRow("not UTF-8") << QByteArray(kHeaderLine + "u-9;Fr\xe4u\r\n")
                                   << "Die Datei „datenbank.csv“ ist nicht in UTF-8 kodiert.";
    }
    void loadFailureKeepsTheList() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        WorkingFolder folder(kDatabase);
        RV rv;
        QVERIFY(load(rv));
        QCOMPARE(rv.count(), 3);

        if (bytes.isNull())
            QVERIFY(folder.remove("datenbank.csv"));
        else
            folder.write("datenbank.csv", bytes);
        QSignalSpy alerts(Feedback::instance(), &Feedback::alertRequested);
        rv.load_csv_data();
        QVERIFY(alerts.wait(5000));
        QCOMPARE(alerts.at(0).at(0).toString(), "Fehler");
        QCOMPARE(alerts.at(0).at(1).toString(),
                 "Die Datenbank konnte nicht geladen werden. " + message);
        QCOMPARE(rv.count(), 3);
        QCOMPARE(rv.headers().size(), 8);
        QCOMPARE(rv.original_data().at(1).at(2), "Anna");
        if (!bytes.isNull())
            QCOMPARE(folder.read("datenbank.csv"), bytes); // nothing written
    }

    void editStoresIntoWhatTheFileHoldsNow() {
        WorkingFolder folder(kDatabase);
        RV rv;
        QVERIFY(load(rv));
        // Meanwhile another workstation changed record u-2 and added u-3.
        const QByteArray others = kHeaderLine +
                                  "u-0;Herr;Jürgen;Müller;Hauptstraße;1;Velmarode;00000\r\n"
                                  "u-1;Frau;Anna;Schmidt;Bergweg;12a;Kassel;34117\r\n"
                                  "u-2;Herr;Moritz;Weber;Am Markt;3;Velmarode;00000\r\n"
                                  "u-3;Frau;Eva;Krüger;Ring;4;Velmarode;00000\r\n";
        folder.write("datenbank.csv", others);

        EditEntryPopup popup;
        popup.setRv(&rv);
        popup.setIndex(1);
        QCOMPARE(popup.texts().at(1), "Anna");
        popup.setText(1, "Anne; Marie");
        QSignalSpy saved(&popup, &EditEntryPopup::saved);
        popup.save_entry();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(rv.original_data().at(1).at(2), "Anne; Marie"); // the list at once
        QTRY_COMPARE_WITH_TIMEOUT(folder.read("datenbank.csv"),
                                  QByteArray(kHeaderLine +
                                             "u-0;Herr;Jürgen;Müller;Hauptstraße;1;Velmarode;"
                                             "00000\r\n"
                                             "u-1;Frau;\"Anne; Marie\";Schmidt;Bergweg;12a;"
                                             "Kassel;34117\r\n"
                                             "u-2;Herr;Moritz;Weber;Am Markt;3;Velmarode;"
                                             "00000\r\n"
                                             "u-3;Frau;Eva;Krüger;Ring;4;Velmarode;00000\r\n"),
                                  5000);
    }

    void editLockFailureOffersTheRetry() {
        WorkingFolder folder(kDatabase);
        RV rv;
        QVERIFY(load(rv));

        QFile holder(folder.path("datenbank.csv"));
        QVERIFY(holder.open(QIODevice::ReadWrite));
        std::optional<platform::FileLock> lock = platform::FileLock::acquire(holder.handle());
        QVERIFY(lock);

        EditEntryPopup popup;
        popup.setRv(&rv);
        popup.setIndex(0);
        popup.setText(2, "Meier");
        QSignalSpy retries(Feedback::instance(), &Feedback::retryDialogRequested);
        popup.save_entry();
        QVERIFY(retries.wait(20000)); // the waiting mode gives up after its 10 s
        QCOMPARE(folder.read("datenbank.csv"), kDatabase);
        QCOMPARE(rv.original_data().at(0).at(3), "Meier"); // the list keeps the edit

        lock.reset();
        holder.close();
        auto* request = retries.at(0).at(0).value<RetryRequest*>();
        QSignalSpy closed(request, &RetryRequest::closeRequested);
        request->retry();
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(folder.read("datenbank.csv").contains("u-0;Herr;Jürgen;Meier;"),
                                 5000);
    }

    void doubleClickHandsOverTheFirstRecordWithThatUuid() {
        WorkingFolder folder(kHeaderLine + "u-0;Herr;Jürgen;Müller;Weg;1;Velmarode;00000\r\n"
                                           "\r\n"
                                           "u-1;Frau;Anna;Schmidt;Bergweg;12a;Kassel;34117\r\n"
                                           "u-1;Frau;Berta;Schmidt;Bergweg;12a;Kassel;34117\r\n");
        SharedScreenManager* manager = SharedScreenManager::instance();
        manager->reset();
        auto* detail = new FakeDetailScreen;
        auto* other = new Screen(QStringLiteral("main_screen"), QUrl());
        manager->addScreen(other);
        manager->addScreen(detail);
        RV rv;
        QVERIFY(load(rv));

        QSignalSpy handed(detail, &FakeDetailScreen::detailsChanged);
        rv.openDetails(3); // the second row of u-1
        QVERIFY(handed.wait(5000));
        QCOMPARE(manager->current(), "datensatz_screen");
        const QVariantList details = detail->details();
        QCOMPARE(details.size(), 8);
        QCOMPARE(details.at(0).toMap().value("name").toString(), "UUID");
        QCOMPARE(details.at(2).toMap().value("name").toString(), "Vorname");
        QCOMPARE(details.at(2).toMap().value("value").toString(), "Anna");

        // Removed from the file meanwhile: an empty mapping, and the screen is shown all the same.
        manager->setCurrent("main_screen");
        folder.write("datenbank.csv", kHeaderLine);
        rv.openDetails(0);
        QVERIFY(handed.wait(5000));
        QCOMPARE(detail->details(), QVariantList{});
        QCOMPARE(manager->current(), "datensatz_screen");

        // An unreadable database: the message, and the overview stays.
        manager->setCurrent("main_screen");
        QVERIFY(folder.remove("datenbank.csv"));
        QSignalSpy alerts(Feedback::instance(), &Feedback::alertRequested);
        rv.openDetails(0);
        QVERIFY(alerts.wait(5000));
        QCOMPARE(alerts.at(0).at(1).toString(), "Die Datenbank konnte nicht geladen werden. "
                                                "Die Datei „datenbank.csv“ wurde nicht gefunden.");
        QCOMPARE(manager->current(), "main_screen");
        QCOMPARE(detail->calls(), 2);
        manager->reset();
    }
};

QTEST_GUILESS_MAIN(TestRecordsStorage)
#include "tst_records_storage.moc"
