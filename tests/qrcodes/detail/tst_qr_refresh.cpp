/*
 * Tests DatensatzScreen::refresh_qr_status by running it against a local service and a register
 * file in a DetailWorkspace. init builds a register of three codes, two of them owned by kOwner,
 * and has the service answer "gültig" for each code. It then opens the screen on kOwner, so the
 * list shows two rows. Each test adjusts the service or the files, calls refresh_qr_status, and
 * waits until idle. It then checks the alerts the Feedback singleton emitted, the requests the
 * service received, the register's bytes and the list. cleanup clears the global
 * service::is_updating flag, which one test sets, so that it does not leak into later tests.
 */
#include "detail_workspace.h"
#include "support/fake_service.h"

#include "qrcodes/core/service.h"
#include "qrcodes/datensatz_screen.h"
#include "shell/feedback.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

// The record whose codes the screen lists; only register rows whose owner cell equals this exactly
// are shown.
const QString kOwner = QStringLiteral("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
const QString kToken = QStringLiteral("sitzung-123");
// The codes are 36 characters long and differ only in the last one, so tests build a further code
// as left(35) plus "9".
const QString kCode1 = QStringLiteral("11111111-2222-4333-8444-555555555551");
const QString kCode2 = QStringLiteral("11111111-2222-4333-8444-555555555552");
const QString kCode3 = QStringLiteral("11111111-2222-4333-8444-555555555553");

// The third cell is a timestamp that the refresh leaves as it is in every expectation. The fourth
// holds the text the register keeps before any use date. The fifth is the status; the fourth and
// fifth are the cells a used code overwrites.
QByteArray row(const QString& code, const QString& owner) {
    return (code + ";" + owner + ";2024-01-01T00:00:00.000Z;kein Aktualisierungsdatum;gültig\r\n")
        .toUtf8();
}

} // namespace

// "QR-Code aktualisieren" against the fake service, with the real register.
class TestQrRefresh : public QObject {
    Q_OBJECT

private slots:
    // Order matters: the workspace needs the service's URL, and the register must exist before the
    // screen loads it.
    void init() {
        m_service = std::make_unique<fake::FakeService>();
        m_service->addToken(kToken);
        m_workspace = std::make_unique<DetailWorkspace>(m_service->url());
        m_workspace->write("token.txt", kToken.toUtf8());
        m_register = DetailWorkspace::kRegisterHeader + row(kCode1, kOwner) +
                     row(kCode2, "bbbbbbbb-bbbb-4ccc-8ddd-eeeeeeeeeeee") + row(kCode3, kOwner);
        m_workspace->write(DetailWorkspace::kRegister, m_register);
        for (const QString& code : {kCode1, kCode2, kCode3}) {
            m_service->setCode(code,
                               {"gültig", "2024-01-01T00:00:00.000Z", "2024-01-01T00:00:00.000Z"});
        }
        m_screen = std::make_unique<DatensatzScreen>();
        // With owner kOwner the list holds kCode1 at row 0 and kCode3 at row 1.
        m_screen->update_details(records::FieldList{{"UUID", kOwner}});
        // The initial load must finish before the spy starts, so setup output is not counted as a
        // test's alerts.
        QVERIFY(waitUntilIdle());
        m_alerts = std::make_unique<QSignalSpy>(Feedback::instance(), &Feedback::alertRequested);
    }
    void cleanup() {
        service::is_updating = false;
        // Members are destroyed in the reverse order of their creation.
        m_alerts.reset();
        m_screen.reset();
        m_workspace.reset();
        m_service.reset();
    }

    // kCode1's "ungültig" answer leaves its row byte for byte as it was; only kCode3, answered
    // "Verwendet", takes the new use date and status.
    void usedCodesTakeStatusAndUseDate() {
        m_service->setCode(kCode3,
                           {"Verwendet", "2024-01-01T00:00:00.000Z", "2024-06-07T08:09:10.5Z"});
        m_service->setCode(kCode1,
                           {"ungültig", "2024-01-01T00:00:00.000Z", "2024-06-07T08:09:10.5Z"});
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle());

        QCOMPARE(m_alerts->size(), 0);
        // Three requests, one per register row, kCode2 included.
        QCOMPARE(m_service->requestsTo("/api/qr-codes/find-by-qrcode/").size(), 3);
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister),
                 DetailWorkspace::kRegisterHeader + row(kCode1, kOwner) +
                     row(kCode2, "bbbbbbbb-bbbb-4ccc-8ddd-eeeeeeeeeeee") +
                     (kCode3 + ";" + kOwner +
                      ";2024-01-01T00:00:00.000Z;2024-06-07T08:09:10.5Z;Verwendet\r\n")
                         .toUtf8());
        QRRecycleView* list = m_screen->qr_rv();
        // Row 1 is kCode3. Its labels after the first show the use date split into date and time
        // with the fraction dropped: "2024-06-07T08:09:10.5Z" becomes "Datum: 2024-06-07 Uhrzeit:
        // 08:09:10".
        QCOMPARE(list->data(list->index(1), QRRecycleView::DetailLabelsRole).toStringList().mid(1),
                 (QStringList{"Datum: 2024-06-07 Uhrzeit: 08:09:10", "Verwendet"}));
    }

    void serviceDownStacksOneAlertPerCodeAndKeepsRows() {
        // Points the API at an address where the expected message reports no connection.
        m_workspace->writeConfig("http://127.0.0.1:1");
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle());

        // One alert per register row, kCode2 included, in register order; a failure for one code
        // does not stop the others.
        QCOMPARE(m_alerts->size(), 3);
        const QStringList codes{kCode1, kCode2, kCode3};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(m_alerts->at(i).at(0).toString(), QString("Fehler"));
            QCOMPARE(m_alerts->at(i).at(1).toString(),
                     "Fehler beim Abrufen der aktualisierten Daten für " + codes.at(i) +
                         ": Keine Verbindung zu 127.0.0.1.");
        }
        // The register is unchanged, and the list still shows its two rows.
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), m_register);
        QCOMPARE(m_screen->qr_rv()->rowCount(), 2);
    }

    void answerWithoutDataEndsTheRefreshWithoutWriting() {
        m_service->setCode(kCode1,
                           {"Verwendet", "2024-01-01T00:00:00.000Z", "2024-06-07T08:09:10.5Z"});
        // A 200 answer whose body lacks the code's data.
        fake::Override broken;
        broken.status = 200;
        broken.body = R"({"meta": {}})";
        // Only kCode2's query gets the broken answer.
        m_service->overridePath(("/api/qr-codes/find-by-qrcode/" + kCode2).toUtf8(), broken);
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle());

        // A single outer-failure alert: the whole refresh stops, and kCode1's "Verwendet" update
        // is not written either.
        QCOMPARE(m_alerts->size(), 1);
        QVERIFY(m_alerts->at(0).at(1).toString().startsWith(
            "Fehler bei der manuellen Aktualisierung der qrcodes.csv: "));
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), m_register);
    }

    void skippedWhileABackgroundRoundRuns() {
        // A background round is flagged as running, so the manual refresh must send nothing. The
        // list still reloads, which is why it shows the appended third row.
        service::is_updating = true;
        // A code appended elsewhere shows after the reload, which runs anyway.
        m_workspace->write(DetailWorkspace::kRegister,
                           m_register + row(kCode2.left(35) + "9", kOwner));
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_service->requests().size(), 0);
        QCOMPARE(m_alerts->size(), 0);
        QCOMPARE(m_screen->qr_rv()->rowCount(), 3);
    }

    void emptyTokenSendsNothing() {
        // A token file of whitespace only counts as empty: nothing is sent and no alert is raised.
        m_workspace->write("token.txt", " \n");
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_service->requests().size(), 0);
        QCOMPARE(m_alerts->size(), 0);
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), m_register);
    }

    void missingTokenFileIsAnOuterFailure() {
        // Unlike an empty token, a missing file raises the outer-failure alert.
        QFile::remove(m_workspace->path("token.txt"));
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_service->requests().size(), 0);
        QCOMPARE(m_alerts->size(), 1);
        QVERIFY(m_alerts->at(0).at(1).toString().startsWith(
            "Fehler bei der manuellen Aktualisierung der qrcodes.csv: "));
    }

    // A register without data rows, or without any row at all (0 bytes): nothing asked, nothing
    // written, nothing shown, and the list no longer shows the rows of before.
    void registerWithoutRowsStaysAsItIs_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("header only") << DetailWorkspace::kRegisterHeader;
        // A zero-byte register has no header line either.
        QTest::newRow("0 bytes") << QByteArray("");
    }
    void registerWithoutRowsStaysAsItIs() {
        QFETCH(QByteArray, bytes);
        // Starts from init's two rows, so the final count of 0 proves the list was reloaded from
        // the emptied file.
        QCOMPARE(m_screen->qr_rv()->rowCount(), 2);
        m_workspace->write(DetailWorkspace::kRegister, bytes);
        // A local spy, so only this test's retry dialogs are counted.
        QSignalSpy retries(Feedback::instance(), &Feedback::retryDialogRequested);
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_service->requests().size(), 0);
        QCOMPARE(m_alerts->size(), 0);
        QCOMPARE(retries.size(), 0);
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), bytes);
        QCOMPARE(m_screen->qr_rv()->rowCount(), 0);
    }

    void usedCodeStaysUsedWhenTheServiceSaysValid() {
        // The register marks kCode1 as used with a lowercase "verwendet" and a use date.
        const QByteArray used = (kCode1 + ";" + kOwner +
                                 ";2024-01-01T00:00:00.000Z;2024-03-04T05:06:07.8Z;verwendet\r\n")
                                    .toUtf8();
        const QByteArray before = DetailWorkspace::kRegisterHeader + used + row(kCode3, kOwner);
        m_workspace->write(DetailWorkspace::kRegister, before);
        m_screen->refresh_qr_status(); // the service still answers "gültig" for every code
        QVERIFY(waitUntilIdle());
        // kCode1 is still queried, yet the "gültig" answer does not overwrite its used state.
        QCOMPARE(m_service->requestsTo(("/api/qr-codes/find-by-qrcode/" + kCode1).toUtf8()).size(),
                 1);
        QCOMPARE(m_alerts->size(), 0);
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), before);
    }

    // A tick belongs to the code's cells: a reload that changes them unticks that row only.
    void reloadThatChangesARowUnticksIt() {
        QRRecycleView* list = m_screen->qr_rv();
        list->setSelected(0, true);
        list->setSelected(1, true);
        // Only kCode1's cells change; kCode3 keeps init's answer.
        m_service->setCode(kCode1, {"Verwendet", "x", "2024-06-07T08:09:10.5Z"});
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle());
        // The row keeps its position, but its selection is dropped because its cells changed.
        QCOMPARE(list->get_uuid(0), kCode1);
        QVERIFY(list->data(list->index(0), QRRecycleView::DetailLabelsRole)
                    .toStringList()
                    .contains("Verwendet"));
        QVERIFY(!list->is_selected(0));
        QVERIFY(list->is_selected(1));
        QCOMPARE(list->selectedUuids(), QStringList{kCode3});
    }

    // The owner cell must equal the record's UUID exactly.
    void ownerMatchIsExact() {
        // Owners with a trailing space, in upper case or with a leading space are all rejected;
        // only the fourth row, whose owner is exactly kOwner, is listed.
        m_workspace->write(DetailWorkspace::kRegister,
                           DetailWorkspace::kRegisterHeader + row(kCode1, kOwner + " ") +
                               row(kCode2, kOwner.toUpper()) + row(kCode3, " " + kOwner) +
                               row(kCode1.left(35) + "9", kOwner));
        QRRecycleView* list = m_screen->qr_rv();
        // Reloads the list directly, without a refresh or any service request.
        list->load_qr_data();
        QVERIFY(waitUntilIdle());
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->get_uuid(0), kCode1.left(35) + "9");
    }

    void rowsAppendedDuringTheQueriesSurvive() {
        const QByteArray appended = row(kCode2.left(35) + "9", kOwner);
        fake::Override slow;
        // Shared, so every copy of the hook sees one flag. exchange returns false only on the
        // first call, so exactly one row is appended across the three queries.
        auto appendedAlready = std::make_shared<std::atomic<bool>>(false);
        // Runs before each query answer, between the register's read and its write-back.
        slow.beforeAnswer = [this, appended, appendedAlready] {
            // Another workstation appends while the lock is released for the queries.
            if (!appendedAlready->exchange(true)) {
                m_workspace->write(DetailWorkspace::kRegister,
                                   m_workspace->read(DetailWorkspace::kRegister) + appended);
            }
        };
        m_service->setCode(kCode1, {"verwendet", "x", "2024-06-07T08:09:10.5Z"});
        m_service->overrideEndpoint(fake::Endpoint::FindQr, slow);
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle());
        const QByteArray content = m_workspace->read(DetailWorkspace::kRegister);
        // The appended row survives at the end, and kCode1's update is still written, so the
        // write-back merges into what the file holds by then.
        QVERIFY(content.endsWith(appended));
        QVERIFY(content.contains("2024-06-07T08:09:10.5Z;verwendet"));
    }

private:
    std::unique_ptr<fake::FakeService> m_service;
    std::unique_ptr<DetailWorkspace> m_workspace;
    std::unique_ptr<DatensatzScreen> m_screen;
    std::unique_ptr<QSignalSpy> m_alerts;
    // The bytes init wrote, against which the tests check that the register is unchanged.
    QByteArray m_register;
};

QTEST_MAIN(TestQrRefresh)
#include "tst_qr_refresh.moc"
