/*
 * Tests DatensatzScreen against a new DetailWorkspace for each test. A test writes the register or
 * the record CSV, hands the screen a record through update_details, and then checks three things:
 * the caption and value rows shown, the owner the QR list follows, and the bytes in the database
 * file after a save. Loads and saves run in the background, so each test waits with waitUntilIdle
 * before comparing results. init builds the workspace before the screen, and cleanup destroys the
 * screen first. The last test instead uses the process-wide SharedScreenManager and resets it
 * before and after.
 */
#include "detail_workspace.h"

#include "qrcodes/datensatz_screen.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// kOwner and kOther differ only in their first group, so a register row matches one of them and
// never both.
const QString kOwner = QStringLiteral("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
const QString kOther = QStringLiteral("bbbbbbbb-bbbb-4ccc-8ddd-eeeeeeeeeeee");

// Builds a full record of eight fields in file column order, UUID first. Only Ort can vary, so
// each save test changes one known cell.
records::FieldList record(const QString& uuid, const QString& ort = QStringLiteral("Berlin")) {
    return {{"UUID", uuid},
            {"Anrede", "Frau"},
            {"Vorname", "Anna"},
            {"Nachname", "Schmidt"},
            {"Strasse", "Hauptstr."},
            {"Hausnummer", "5a"},
            {"Ort", ort},
            {"Postleitzahl", "10115"}};
}

// Reads each row's "caption" in display order. typeInto turns a caption such as "Ort:" into the
// row index that setEditText needs.
QStringList captions(const DatensatzScreen& screen) {
    QStringList result;
    for (const QVariant& row : screen.detailsRows()) {
        result << row.toMap().value("caption").toString();
    }
    return result;
}

// Reads each row's "value" in the same order. The UUID row is not shown, so Ort sits at position 5
// here but at 6 in details_dict, which keeps the UUID at 0.
QStringList values(const DatensatzScreen& screen) {
    QStringList result;
    for (const QVariant& row : screen.detailsRows()) {
        result << row.toMap().value("value").toString();
    }
    return result;
}

// Types `text` into the edit field of the row captioned "<name>:".
void typeInto(DatensatzScreen& screen, const QString& name, const QString& text) {
    // indexOf gives -1 when no caption equals name plus ':', and the QVERIFY below then fails
    // instead of editing a row that does not exist.
    const int row = static_cast<int>(captions(screen).indexOf(name + ':'));
    QVERIFY(row >= 0);
    screen.setEditText(row, text);
}

} // namespace

// Showing, editing and saving a record on the detail screen, with the real record database.
class TestDetailRecord : public QObject {
    Q_OBJECT

private slots:
    // A new workspace for each test, so CSV files written by one test never reach the next.
    void init() {
        m_workspace = std::make_unique<DetailWorkspace>();
        m_screen = std::make_unique<DatensatzScreen>();
    }
    // The reverse of the creation order: the screen goes before the folder it works in.
    void cleanup() {
        m_screen.reset();
        m_workspace.reset();
    }

    // The register holds c1 for kOwner and c2 for kOther. A row count of 1 shows that the list
    // keeps only the shown owner's codes.
    void showsSevenFieldsWithoutTheUuid() {
        m_workspace->write(DetailWorkspace::kRegister,
                           DetailWorkspace::kRegisterHeader + "c1;" + kOwner.toUtf8() +
                               ";2024-03-05T07:08:09.123Z;kein Aktualisierungsdatum;gültig\r\n"
                               "c2;" +
                               kOther.toUtf8() +
                               ";2024-03-05T07:08:09.123Z;kein Aktualisierungsdatum;gültig\r\n");
        m_screen->update_details(record(kOwner));
        QVERIFY(waitUntilIdle());

        // The UUID is left out, and the other seven fields keep the record's order, each caption
        // ending in ':'.
        QCOMPARE(captions(*m_screen), (QStringList{"Anrede:", "Vorname:", "Nachname:", "Strasse:",
                                                   "Hausnummer:", "Ort:", "Postleitzahl:"}));
        QVERIFY(!values(*m_screen).contains(kOwner));
        QVERIFY(!m_screen->edit_mode());
        QCOMPARE(m_screen->get_selected_owner_uuid(), kOwner);
        QCOMPARE(m_screen->qr_rv()->owner_uuid(), kOwner);
        QCOMPARE(m_screen->qr_rv()->rowCount(), 1);
        // The row is listed even though its first cell is not a UUID, but get_uuid returns an
        // empty string for it.
        QCOMPARE(m_screen->qr_rv()->get_uuid(0), QString()); // "c1" is no UUID
    }

    // Until the next load has finished (or if it finds the register locked) the list must not
    // offer the previous record's codes, which could be ticked for this person's certificate.
    void anotherRecordNeverShowsThePreviousRecordsCodes() {
        // One register row, belonging to kOwner.
        m_workspace->write(DetailWorkspace::kRegister,
                           DetailWorkspace::kRegisterHeader +
                               "11111111-2222-4333-8444-555555555555;" + kOwner.toUtf8() +
                               ";x;kein Aktualisierungsdatum;gültig\r\n");
        m_screen->update_details(record(kOwner));
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_screen->qr_rv()->rowCount(), 1);
        m_screen->qr_rv()->setSelected(0, true);

        // The counts are checked before waiting: switching records must drop the old rows and the
        // selection at once, not when the new load arrives.
        m_screen->update_details(record(kOther));
        QCOMPARE(m_screen->qr_rv()->rowCount(), 0);
        QVERIFY(m_screen->qr_rv()->selectedUuids().isEmpty());
        QVERIFY(waitUntilIdle());
        // kOther has no row in the register, so the list is still empty after the load.
        QCOMPARE(m_screen->qr_rv()->rowCount(), 0);
    }

    // A record that vanished from the file arrives as an empty mapping: nothing on the screen may
    // still act for the person shown before (their codes, a new code, a certificate).
    void emptyMappingBelongsToNobody() {
        m_workspace->write(DetailWorkspace::kRegister,
                           DetailWorkspace::kRegisterHeader +
                               "11111111-2222-4333-8444-555555555555;" + kOwner.toUtf8() +
                               ";x;kein Aktualisierungsdatum;gültig\r\n");
        // An empty mapping before any record: the owner is null, and even kOwner's register row is
        // not listed.
        m_screen->update_details(records::FieldList{});
        QVERIFY(waitUntilIdle());
        QVERIFY(m_screen->get_selected_owner_uuid().isNull());
        QCOMPARE(m_screen->qr_rv()->rowCount(), 0);

        // Then a real record followed by an empty mapping: everything the first record set must be
        // cleared again.
        m_screen->update_details(record(kOwner));
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_screen->qr_rv()->rowCount(), 1);
        m_screen->update_details(records::FieldList{});
        QVERIFY(waitUntilIdle());
        QVERIFY(m_screen->detailsRows().isEmpty());
        QVERIFY(m_screen->get_selected_owner_uuid().isNull());
        QVERIFY(m_screen->qr_rv()->owner_uuid().isNull());
        QCOMPARE(m_screen->qr_rv()->rowCount(), 0);
    }

    void acceptsTheRecordAsVariantPairs() {
        // As the record list hands it over: by name, without linking this module.
        QVERIFY(QMetaObject::invokeMethod(
            m_screen.get(), "update_details",
            Q_ARG(QVariantList, (QVariantList{QVariantMap{{"name", "UUID"}, {"value", kOwner}},
                                              QVariantList{"Anrede", "Herr"}}))));
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_screen->get_selected_owner_uuid(), kOwner);
        // Only "Herr" is shown because the UUID row is hidden.
        QCOMPARE(values(*m_screen), QStringList{"Herr"});
    }

    // Cancel needs no wait: the shown Ort reverts to Berlin at once. The final wait lets the load
    // started by update_details finish before cleanup destroys the screen.
    void editModeShowsTheRecordAndCancelKeepsIt() {
        m_screen->update_details(record(kOwner));
        m_screen->edit_data();
        QVERIFY(m_screen->edit_mode());
        typeInto(*m_screen, "Ort", "Hamburg");
        m_screen->cancel_edit();
        QVERIFY(!m_screen->edit_mode());
        QCOMPARE(values(*m_screen).at(5), QString("Berlin"));
        QVERIFY(waitUntilIdle());
    }

    void saveWritesTheSevenFieldsIntoTheMatchingRowOnly() {
        // The file has two rows with kOwner's UUID between rows of kOther. Only the first kOwner
        // row may change; the second and both kOther rows must stay byte for byte.
        const QByteArray otherRow = kOther.toUtf8() + ";Herr;Max;Muster;Weg;1;Köln;50667\r\n";
        const QByteArray header =
            "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n";
        m_workspace->write(DetailWorkspace::kDatabase,
                           header + otherRow + kOwner.toUtf8() +
                               ";Frau;Anna;Schmidt;Hauptstr.;5a;Berlin;10115\r\n" +
                               kOwner.toUtf8() + ";Frau;Zweite;Zeile;X;1;Y;2\r\n" + otherRow);
        // The screen shows an older state of the record: the save writes what it shows.
        m_screen->update_details(record(kOwner));
        m_screen->edit_data();
        // The text holds the separator and quotes. The writer must quote the cell and double each
        // inner quote, so Hamburg; "Altona" is written as "Hamburg; ""Altona""".
        typeInto(*m_screen, "Ort", "Hamburg; \"Altona\"");
        m_screen->save_details();
        QVERIFY(waitUntilIdle());

        QVERIFY(!m_screen->edit_mode());
        QCOMPARE(values(*m_screen).at(5), QString("Hamburg; \"Altona\""));
        QCOMPARE(m_screen->details_dict()->at(6).second, QString("Hamburg; \"Altona\""));
        QCOMPARE(m_workspace->read(DetailWorkspace::kDatabase),
                 header + otherRow + kOwner.toUtf8() +
                     ";Frau;Anna;Schmidt;Hauptstr.;5a;\"Hamburg; \"\"Altona\"\"\";10115\r\n" +
                     kOwner.toUtf8() + ";Frau;Zweite;Zeile;X;1;Y;2\r\n" + otherRow);
    }

    // A row appended by another workstation after the record was shown must survive the save. The
    // save has to merge into the file as it is at save time, not write back an earlier copy.
    void saveKeepsRowsAppendedSinceTheRecordWasShown() {
        m_workspace->write(DetailWorkspace::kDatabase,
                           DetailWorkspace::kDatabaseHeader + kOwner.toUtf8() +
                               ";Frau;Anna;Schmidt;Hauptstr.;5a;Berlin;10115\r\n");
        m_screen->update_details(record(kOwner));
        QVERIFY(waitUntilIdle());
        m_screen->edit_data();
        // Another workstation appends a record while this one edits.
        const QByteArray appended = kOther.toUtf8() + ";Herr;Neu;Person;Weg;2;Bonn;53111\r\n";
        m_workspace->write(DetailWorkspace::kDatabase,
                           m_workspace->read(DetailWorkspace::kDatabase) + appended);
        typeInto(*m_screen, "Vorname", "Annette");
        m_screen->save_details();
        QVERIFY(waitUntilIdle());

        QCOMPARE(m_workspace->read(DetailWorkspace::kDatabase),
                 DetailWorkspace::kDatabaseHeader + kOwner.toUtf8() +
                     ";Frau;Annette;Schmidt;Hauptstr.;5a;Berlin;10115\r\n" + appended);
    }

    // No row carries kOwner: the save still leaves edit mode, and the file stays byte-identical.
    void saveWithoutMatchingRowChangesNothing() {
        const QByteArray content = DetailWorkspace::kDatabaseHeader + kOther.toUtf8() +
                                   ";Herr;Max;Muster;Weg;1;Köln;50667\r\n";
        m_workspace->write(DetailWorkspace::kDatabase, content);
        m_screen->update_details(record(kOwner));
        m_screen->edit_data();
        m_screen->save_details();
        QVERIFY(waitUntilIdle());
        QVERIFY(!m_screen->edit_mode());
        QCOMPARE(m_workspace->read(DetailWorkspace::kDatabase), content);
    }

    // No database file exists in this workspace. The save must raise exactly one "Fehler" alert
    // with the fixed prefix, stay in edit mode, and not create the file.
    void saveOfAMissingDatabaseTellsTheUserAndStaysInEditMode() {
        QSignalSpy alerts(Feedback::instance(), &Feedback::alertRequested);
        m_screen->update_details(record(kOwner));
        m_screen->edit_data();
        typeInto(*m_screen, "Ort", "Hamburg");
        m_screen->save_details();
        QVERIFY(waitUntilIdle());
        QVERIFY(m_screen->edit_mode());
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.at(0).at(0).toString(), QString("Fehler"));
        QVERIFY(alerts.at(0).at(1).toString().startsWith(
            "Der Datensatz konnte nicht gespeichert werden: "));
        QVERIFY(!QFile::exists(m_workspace->path(DetailWorkspace::kDatabase)));
    }

    // Works on the shared screen manager, which every test in the process shares; reset at both
    // ends keeps the screens added here out of other tests.
    void goBackSlidesRightThenLeavesLeft() {
        SharedScreenManager* manager = SharedScreenManager::instance();
        manager->reset();
        auto* main = new Screen("main_screen", QUrl());
        manager->addScreen(main);
        manager->addScreen(new DatensatzScreen());
        manager->setCurrent("datensatz_screen");
        QStringList directions;
        connect(manager, &SharedScreenManager::switched, this,
                [&directions](const QString&, const QString& to, const QString& direction) {
                    directions << to + ':' + direction;
                });
        qobject_cast<DatensatzScreen*>(manager->getScreen("datensatz_screen"))->go_back();
        // Leaving the detail screen reports the switch to main_screen with direction "right", and
        // afterwards the manager's transition reads "left".
        QCOMPARE(directions, QStringList{"main_screen:right"});
        QCOMPARE(manager->current(), QString("main_screen"));
        QCOMPARE(manager->transition(), QString("left"));
        manager->reset();
    }

private:
    // Members are destroyed in reverse order, so even without cleanup the screen would go before
    // the workspace.
    std::unique_ptr<DetailWorkspace> m_workspace;
    std::unique_ptr<DatensatzScreen> m_screen;
};

// A full application object, because the screens under test need one.
QTEST_MAIN(TestDetailRecord)
#include "tst_detail_record.moc"
