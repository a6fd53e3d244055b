// The overview's entry: the diagnostic line, one background synchronisation thread per process
// however often the overview is entered, a reload of the record database on every entry, and the
// double click of a blank line through to the real detail screen.
#include "app/working_screens.h"
#include "qrcodes/datensatz_screen.h"
#include "qrcodes/qr_recycle_view.h"
#include "records/main_screen.h"
#include "shell/busy.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"
#include "tests/records/records_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <unistd.h>

using recordsTest::kHeaderLine;

namespace {

// Collects what the program writes to standard output while it lives.
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        m_file = std::tmpfile();
        dup2(fileno(m_file), STDOUT_FILENO);
    }
    ~StdoutCapture() {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        std::fclose(m_file);
    }
    QStringList lines() const {
        std::fflush(stdout);
        QByteArray bytes;
        std::rewind(m_file);
        char buffer[4096];
        while (const size_t count = std::fread(buffer, 1, sizeof buffer, m_file))
            bytes.append(buffer, static_cast<qsizetype>(count));
        return QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
    }

private:
    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

bool idle() {
    return !Busy::instance()->active();
}

} // namespace

class TestMainScreen : public QObject {
    Q_OBJECT

private slots:
    void everyEntryReloadsAndOnlyTheFirstStartsTheThread() {
        recordsTest::WorkingFolder folder(kHeaderLine +
                                          "u-0;Herr;Max;Weber;Weg;1;Velmarode;00000\r\n");
        SharedScreenManager* manager = SharedScreenManager::instance();
        manager->reset();
        StdoutCapture output;

        auto* screen = static_cast<MainScreen*>(workingScreens::createMainScreen());
        manager->addScreen(screen); // the first screen is current at once, so entered
        manager->addScreen(new Screen(QStringLiteral("statistik_screen"), QUrl()));
        QTRY_VERIFY(idle());
        QCOMPARE(screen->rv()->count(), 1);
        QCOMPARE(output.lines().count(QStringLiteral("Entering MainScreen")), 1);
        QCOMPARE(output.lines().count(QStringLiteral("Starte Thread...")), 1);
        QCOMPARE(output.lines().count(QStringLiteral("Thread gestartet.")), 1);
        // Built and entered at once: the construction's load serves the first entry.
        QCOMPARE(output.lines().filter(QStringLiteral("CSV Headers: ")).size(), 1);

        for (int entry = 2; entry <= 3; ++entry) {
            folder.write("datenbank.csv", folder.read("datenbank.csv") +
                                              QByteArray("u-%1;Frau;Eva;Ring;Weg;1;Kassel;1\r\n")
                                                  .replace("%1", QByteArray::number(entry)));
            manager->setCurrent(QStringLiteral("statistik_screen"));
            manager->setCurrent(QStringLiteral("main_screen"));
            QTRY_VERIFY(idle());
            QCOMPARE(screen->rv()->count(), entry);
        }
        const QStringList lines = output.lines();
        QCOMPARE(lines.count(QStringLiteral("Entering MainScreen")), 3);
        QCOMPARE(lines.count(QStringLiteral("Starte Thread...")), 1);
        QCOMPARE(
            lines.count(QStringLiteral("Update-Thread läuft bereits, kein Neustart erforderlich.")),
            2);
        manager->reset();
    }

    // The construction's load and the entry's load meet the same missing file: one alert.
    void signInWithoutDatabaseShowsOneAlert() {
        recordsTest::WorkingFolder folder; // config.ini, no datenbank.csv
        SharedScreenManager* manager = SharedScreenManager::instance();
        manager->reset();
        StdoutCapture output;
        QSignalSpy alerts(Feedback::instance(), &Feedback::alertRequested);

        auto* screen = static_cast<MainScreen*>(workingScreens::createMainScreen());
        manager->addScreen(screen);
        QTRY_VERIFY(idle());
        QCOMPARE(output.lines().count(QStringLiteral("Entering MainScreen")), 1);
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.at(0).at(1).toString(), "Die Datenbank konnte nicht geladen werden. "
                                                "Die Datei „datenbank.csv“ wurde nicht gefunden.");
        QCOMPARE(screen->rv()->count(), 0);

        // A later entry is a load of its own and reports again.
        manager->addScreen(new Screen(QStringLiteral("statistik_screen"), QUrl()));
        manager->setCurrent(QStringLiteral("statistik_screen"));
        manager->setCurrent(QStringLiteral("main_screen"));
        QTRY_VERIFY(idle());
        QCOMPARE(alerts.size(), 2);
        manager->reset();
    }

    // A blank line of the list has no UUID: its double click shows an empty record that belongs
    // to nobody, not the next row whose UUID cell is empty. No code is listed for it (not one
    // whose owner cell is empty), and the detail screen's save reaches no row.
    void doubleClickOnABlankLineShowsNobodysRecord() {
        const QByteArray database =
            kHeaderLine + "\r\n" + ";Frau;Erna;OhneUUID;Weg;1;Velmarode;00000\r\n";
        recordsTest::WorkingFolder folder(database);
        folder.write("qrcodes.csv",
                     "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n"
                     "11111111-2222-4333-8444-555555555555;;"
                     "2024-03-05T07:08:09.123Z;kein Aktualisierungsdatum;gültig\r\n");
        SharedScreenManager* manager = SharedScreenManager::instance();
        manager->reset();
        auto* overview = static_cast<MainScreen*>(workingScreens::createMainScreen());
        manager->addScreen(overview);
        auto* detail = static_cast<DatensatzScreen*>(workingScreens::createDatensatzScreen());
        manager->addScreen(detail);
        QTRY_VERIFY(idle());
        QCOMPARE(overview->rv()->count(), 2);

        overview->rv()->openDetails(0);
        QTRY_COMPARE(manager->current(), QStringLiteral("datensatz_screen"));
        QTRY_VERIFY(idle());
        QCOMPARE(detail->detailsRows(), QVariantList{});
        QVERIFY(detail->get_selected_owner_uuid().isNull());
        QCOMPARE(detail->qr_rv()->rowCount(), 0);

        // "Bearbeiten", every field the screen offers typed over, "Speichern".
        detail->edit_data();
        for (int row = 0; row < detail->detailsRows().size(); ++row)
            detail->setEditText(row, QStringLiteral("geändert"));
        detail->save_details();
        QTRY_VERIFY(idle());
        QCOMPARE(folder.read("datenbank.csv"), database);
        manager->reset();
    }
};

QTEST_GUILESS_MAIN(TestMainScreen)
#include "tst_main_screen.moc"
