// The record list's file accesses through the busy overlay: failures shown in German with the
// list left as it was, the edit stored into what the file holds now, the lock failure's retry.
#include "fake_detail_screen.h"
#include "platform/file_lock.h"
#include "records/add_entry_popup.h"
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

// Holds the database's lock as another workstation would, until released.
class HeldLock {
public:
    explicit HeldLock(const QString& path)
        : m_file(path) {
        if (m_file.open(QIODevice::ReadWrite))
            m_lock = platform::FileLock::acquire(m_file.handle());
    }
    bool held() const { return m_lock.has_value(); }
    void release() {
        m_lock.reset();
        m_file.close();
    }

private:
    QFile m_file;
    std::optional<platform::FileLock> m_lock;
};

RetryRequest* waitForRetryDialog(QSignalSpy& retries) {
    // The waiting mode gives up after its 10 s.
    return retries.wait(20000) ? retries.last().at(0).value<RetryRequest*>() : nullptr;
}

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
        QCOMPARE(rv.original_data().cell(1, 2), "Anna");
        if (!bytes.isNull())
            QCOMPARE(folder.read("datenbank.csv"), bytes); // nothing written
    }

    // "Speichern" of the add dialog on a database the program cannot read, or cannot open:
    // the alert, nothing written, the form and the list as they were.
    void addToUnusableDatabaseWritesNothing_data() {
        QTest::addColumn<QByteArray>("bytes"); // null: the path is a folder
        QTest::addColumn<QString>("message");
        QTest::newRow("Latin-1")
            << QByteArray(kHeaderLine + "u-9;Herr;J\xFCrgen;M\xFCller;Weg;1;Velmarode;00000\r\n")
            << "Die Datei „datenbank.csv“ ist nicht in UTF-8 kodiert.";
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1A\n\xFF\xFE\xFD", 11)
                                 << "Die Datei „datenbank.csv“ ist nicht in UTF-8 kodiert.";
        QTest::newRow("blank first line")
            << QByteArray("\r\n" + kHeaderLine) << "Die Datei „datenbank.csv“ hat keine Kopfzeile.";
        QTest::newRow("only a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") << "Die Datei „datenbank.csv“ hat keine Kopfzeile.";
        QTest::newRow("open quoted cell")
            << QByteArray(kHeaderLine + "u-9;Herr;Max;\"Weber")
            << "In der letzten Zeile der Datei „datenbank.csv“ fehlt ein schließendes "
               "Anführungszeichen; eine neue Zeile würde in diesem Feld verschwinden.";
        QTest::newRow("a folder") << QByteArray()
                                  << "Die Datei „datenbank.csv“ konnte nicht gelesen oder "
                                     "geschrieben werden.";
    }
    void addToUnusableDatabaseWritesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        WorkingFolder folder(kDatabase);
        RV rv;
        QVERIFY(load(rv));
        if (bytes.isNull()) {
            QVERIFY(folder.remove("datenbank.csv"));
            QVERIFY(QDir(folder.path({})).mkdir("datenbank.csv"));
        } else {
            folder.write("datenbank.csv", bytes);
        }

        AddEntryPopup popup;
        popup.setRv(&rv);
        for (int field = 0; field < 5; ++field)
            popup.setText(field, QStringLiteral("Text %1").arg(field));
        const QStringList texts = popup.texts();
        QSignalSpy alerts(Feedback::instance(), &Feedback::alertRequested);
        QSignalSpy saved(&popup, &AddEntryPopup::saved);
        popup.save_entry();
        QVERIFY(alerts.wait(5000));
        QCOMPARE(alerts.at(0).at(0).toString(), "Fehler");
        const QString text = alerts.at(0).at(1).toString();
        const QString expected = "Der Datensatz konnte nicht gespeichert werden. " + message;
        // German only: the system's own reason goes to a diagnostic line.
        QCOMPARE(text, expected);
        QCOMPARE(saved.count(), 0); // the dialog stays open
        QCOMPARE(popup.texts(), texts);
        QCOMPARE(rv.count(), 3);
        QCOMPARE(rv.original_data().rowCount(), 3);
        if (!bytes.isNull())
            QCOMPARE(folder.read("datenbank.csv"), bytes);
    }

    // Rows 1 and 3 share a UUID: the edit of row 3 replaces row 3, in the file as it is now.
    void editOfADuplicatedUuidReplacesTheEditedRow() {
        const QByteArray duplicated = kHeaderLine +
                                      "u-0;Herr;Jürgen;Müller;Weg;1;Velmarode;00000\r\n"
                                      "u-1;Frau;Anna;Schmidt;Bergweg;12a;Kassel;34117\r\n"
                                      "u-2;Herr;Max;Weber;Am Markt;3;Velmarode;00000\r\n"
                                      "u-1;Frau;Berta;Schmidt;Bergweg;12a;Kassel;34117\r\n";
        WorkingFolder folder(duplicated);
        RV rv;
        QVERIFY(load(rv));
        const QByteArray added = "u-4;Frau;Eva;Krüger;Ring;4;Velmarode;00000\r\n";
        folder.write("datenbank.csv", duplicated + added); // another workstation's append

        EditEntryPopup popup;
        popup.setRv(&rv);
        popup.setIndex(3);
        QCOMPARE(popup.texts().at(1), "Berta");
        popup.setText(1, "Bea");
        QSignalSpy alerts(Feedback::instance(), &Feedback::alertRequested);
        popup.save_entry();
        QTRY_COMPARE_WITH_TIMEOUT(folder.read("datenbank.csv"),
                                  QByteArray(kHeaderLine +
                                             "u-0;Herr;Jürgen;Müller;Weg;1;Velmarode;00000\r\n"
                                             "u-1;Frau;Anna;Schmidt;Bergweg;12a;Kassel;34117\r\n"
                                             "u-2;Herr;Max;Weber;Am Markt;3;Velmarode;00000\r\n"
                                             "u-1;Frau;Bea;Schmidt;Bergweg;12a;Kassel;34117\r\n" +
                                             added),
                                  5000);
        QCOMPARE(rv.original_data().cell(1, 2), "Anna");
        QCOMPARE(rv.original_data().cell(3, 2), "Bea");
        QCOMPARE(alerts.count(), 0);

        // Another workstation removed the second u-1 meanwhile: nothing written, an alert, and
        // the list no longer shows an edit that the file did not take.
        const QByteArray without =
            kHeaderLine + "u-1;Frau;Anna;Schmidt;Bergweg;12a;Kassel;34117\r\n";
        folder.write("datenbank.csv", without);
        EditEntryPopup again; // a dialog saves once: the next edit is a new one
        again.setRv(&rv);
        again.setIndex(3);
        again.setText(1, "Bettina");
        again.save_entry();
        QVERIFY(alerts.wait(5000));
        QCOMPARE(alerts.at(0).at(1).toString(),
                 "Die Änderung konnte nicht gespeichert werden. Der Datensatz ist nicht mehr in "
                 "der Datenbank „datenbank.csv“.");
        QCOMPARE(folder.read("datenbank.csv"), without);
        QCOMPARE(rv.original_data().cell(3, 2), "Bea");
    }

    // The edit of a blank line (a row without cells) stores into that line, also when a row
    // whose UUID cell is empty follows it; every other line stays byte for byte.
    void editOfABlankLineLandsOnThatLine_data() {
        QTest::addColumn<QByteArray>("others"); // the lines behind the blank one
        QTest::newRow("only the blank line") << QByteArray("u-2;Herr;Max;Weber;Am Markt;3;X;1\r\n");
        QTest::newRow("a row with an empty UUID follows")
            << QByteArray(";Herr;Max;Weber;Am Markt;3;Velmarode;00000\r\n"
                          "u-2;Frau;Eva;Krüger;Ring;4;Velmarode;00000\r\n");
    }
    void editOfABlankLineLandsOnThatLine() {
        QFETCH(QByteArray, others);
        const QByteArray first = "u-0;Herr;Jürgen;Müller;Weg;1;Velmarode;00000\r\n";
        WorkingFolder folder(kHeaderLine + first + "\r\n" + others);
        RV rv;
        QVERIFY(load(rv));

        EditEntryPopup popup;
        popup.setRv(&rv);
        popup.setIndex(1);
        QCOMPARE(popup.texts(), QStringList(7, QString()));
        const QStringList texts{"Frau", "Anna", "Schmidt", "Bergweg", "12a", "Kassel", "34117"};
        for (int field = 0; field < texts.size(); ++field)
            popup.setText(field, texts.at(field));
        QSignalSpy alerts(Feedback::instance(), &Feedback::alertRequested);
        popup.save_entry();
        QTRY_COMPARE_WITH_TIMEOUT(
            folder.read("datenbank.csv"),
            kHeaderLine + first + ";Frau;Anna;Schmidt;Bergweg;12a;Kassel;34117\r\n" + others, 5000);
        QTest::qWait(100);
        QCOMPARE(alerts.count(), 0);
    }

    void loadLockFailureOffersTheRetry() {
        WorkingFolder folder(kDatabase);
        RV rv;
        QVERIFY(load(rv));
        const QByteArray more = kDatabase + "u-3;Frau;Eva;Krüger;Ring;4;Velmarode;00000\r\n";
        folder.write("datenbank.csv", more);
        HeldLock lock(folder.path("datenbank.csv"));
        QVERIFY(lock.held());

        rv.setSearchText(5, "velm");
        QCOMPARE(rv.count(), 2);

        QSignalSpy retries(Feedback::instance(), &Feedback::retryDialogRequested);
        rv.load_csv_data();
        RetryRequest* request = waitForRetryDialog(retries);
        QVERIFY(request);
        QCOMPARE(rv.count(), 2); // the list as it was

        lock.release();
        QSignalSpy loaded(&rv, &RV::loaded);
        request->retry(); // "Erneut versuchen": closes the dialog and loads
        QVERIFY(loaded.wait(5000));
        QCOMPARE(rv.original_data().rowCount(), 4);
        // The search text still selects: the new record in Velmarode, not the one in Kassel.
        QCOMPARE(rv.count(), 3);
        QCOMPARE(rv.data(rv.index(2), RV::RecordIndexRole).toInt(), 3);
        QCOMPARE(retries.count(), 1);
    }

    // The edit met the lock and the user chose "Abbrechen": the file keeps the stored values,
    // and the next entry of the overview shows them again.
    void editLockFailureThenCancelKeepsTheFile() {
        WorkingFolder folder(kDatabase);
        RV rv;
        QVERIFY(load(rv));
        HeldLock lock(folder.path("datenbank.csv"));
        QVERIFY(lock.held());

        EditEntryPopup popup;
        popup.setRv(&rv);
        popup.setIndex(1);
        popup.setText(1, "Anne");
        QSignalSpy retries(Feedback::instance(), &Feedback::retryDialogRequested);
        popup.save_entry();
        RetryRequest* request = waitForRetryDialog(retries);
        QVERIFY(request);
        QCOMPARE(rv.original_data().cell(1, 2), "Anne"); // the list keeps the edit meanwhile
        request->release();                              // "Abbrechen"
        // The list shows what is stored at once, not the edit the file did not take.
        QCOMPARE(rv.original_data().cell(1, 2), "Anna");
        QCOMPARE(rv.data(rv.index(1), RV::CellsRole).toStringList().at(1), "Anna");
        lock.release();

        QVERIFY(load(rv));
        QCOMPARE(rv.original_data().cell(1, 2), "Anna");
        QCOMPARE(folder.read("datenbank.csv"), kDatabase);
    }

    // An entry of the overview whose file still holds the bytes of the last load keeps the list
    // as loaded (no second parse) and shows what any load shows: the records the search texts
    // select. Other bytes of the same length, or a list changed in memory since, load in full.
    void unchangedFileKeepsTheList() {
        WorkingFolder folder(kDatabase);
        RV rv;
        QVERIFY(load(rv));
        const char* const parsed = rv.original_data().source().constData();

        rv.setSearchText(1, "anna");
        QCOMPARE(rv.count(), 1);
        QVERIFY(load(rv));
        QCOMPARE(rv.count(), 1);
        QCOMPARE(rv.data(rv.index(0), RV::RecordIndexRole).toInt(), 1);
        QCOMPARE(rv.searchTexts().at(1), "anna");
        QCOMPARE(rv.original_data().source().constData(), parsed);

        QByteArray sameLength = kDatabase;
        sameLength.replace("Anna", "Anne");
        folder.write("datenbank.csv", sameLength);
        QVERIFY(load(rv));
        QCOMPARE(rv.original_data().cell(1, 2), "Anne");

        rv.replaceRecord(1, {"u-1", "Frau", "Lisa", "Schmidt", "Bergweg", "12a", "Kassel", "1"});
        QVERIFY(load(rv));
        QCOMPARE(rv.original_data().cell(1, 2), "Anne");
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
        QCOMPARE(rv.original_data().cell(1, 2), "Anne; Marie"); // the list at once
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
        QCOMPARE(rv.original_data().cell(0, 3), "Meier"); // the list keeps the edit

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
