/*
 * Drives "QR-Code erstellen" on DatensatzScreen against fake::FakeService and a real register
 * file. init registers one token with the service and writes a token file padded with a blank and
 * CRLF. It also writes a register with one row of another owner and shows a record of kOwner. Only
 * then does it start the alert spy, so alerts from that first load are not counted. Each test
 * triggers create_qr_code or a list load and waits for idle. It then checks the requests the fake
 * saw, the register bytes, the alerts, and the list's shown and pending rows.
 */
#include "detail_workspace.h"
#include "support/fake_service.h"

#include "qrcodes/datensatz_screen.h"
#include "qrcodes/qr_creation.h"
#include "shell/feedback.h"
#include "storage/csv_codec.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <sys/resource.h>

namespace {

// A 36-character owner, the only length the creation check lets through.
const QString kOwner = QStringLiteral("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
// The token the fake accepts. The Authorization header and the masking of echoed tokens are
// checked against it.
const QString kToken = QStringLiteral("sitzung-123");

// Row 0 is the header, so a register with one data row parses to 2 rows.
QList<csv::Row> registerRows(const DetailWorkspace& workspace) {
    return csv::parse(workspace.read(DetailWorkspace::kRegister));
}

// While it lives, no file of this process may grow beyond `bytes`: a write past it fails as on
// a full share, while every read still works.
class FileSizeLimit {
public:
    // Without ignoring SIGXFSZ, a write past the limit would end the process; ignored, the write
    // returns an error instead. Only the soft limit is lowered and the hard limit is kept, so lift
    // can raise it back.
    explicit FileSizeLimit(qint64 bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Runs even when a failed QCOMPARE returns early from the test, so later tests get the normal
    // limit back.
    ~FileSizeLimit() { lift(); }
    // Calling it twice sets the same saved values again.
    void lift() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

} // namespace

// "QR-Code erstellen" against the fake service, with the real register.
class TestQrCreation : public QObject {
    Q_OBJECT

private slots:
    // A new fake service for each test, so requestsTo and codeCount count only this test's
    // traffic.
    void init() {
        m_service = std::make_unique<fake::FakeService>();
        m_service->addToken(kToken);
        m_workspace = std::make_unique<DetailWorkspace>(m_service->url());
        m_workspace->write("token.txt", (" " + kToken + "\r\n").toUtf8());
        m_workspace->write(
            DetailWorkspace::kRegister,
            DetailWorkspace::kRegisterHeader +
                "11111111-2222-4333-8444-555555555555;other;2024-01-01T00:00:00.000Z;"
                "kein Aktualisierungsdatum;gültig\r\n");
        m_screen = std::make_unique<DatensatzScreen>();
        // Only UUID and Anrede; creation needs nothing but the owner.
        m_screen->update_details(records::FieldList{{"UUID", kOwner}, {"Anrede", "Frau"}});
        QVERIFY(waitUntilIdle());
        // Created after the first load, so m_alerts holds only alerts caused by the test itself.
        m_alerts = std::make_unique<QSignalSpy>(Feedback::instance(), &Feedback::alertRequested);
    }
    void cleanup() {
        m_alerts.reset();
        m_screen.reset();
        m_workspace.reset();
        m_service.reset();
    }

    // The register starts with the header and one row of "other". After one creation it has 3
    // rows, and the new one at index 2 holds the code, kOwner, the service's createdAt and the two
    // fixed texts. The list shows kOwner's codes only, hence 1 row.
    void successAppendsTheFiveCellsAndListsTheCode() {
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());

        QCOMPARE(m_alerts->size(), 0);
        const auto requests = m_service->requestsTo("/api/qr-codes");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).method, QByteArray("POST"));
        QCOMPARE(requests.at(0).header("Authorization"), QByteArray("Bearer " + kToken.toUtf8()));
        // The client picks the code's UUID and sends it as data.QRCode; size 36 shows it is sent
        // without braces.
        const QString qrUuid =
            QJsonDocument::fromJson(requests.at(0).body)["data"]["QRCode"].toString();
        QVERIFY(!QUuid::fromString(qrUuid).isNull());
        QCOMPARE(qrUuid.size(), 36);

        const auto rows = registerRows(*m_workspace);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(2), (csv::Row{qrUuid, kOwner, m_service->code(qrUuid)->createdAt,
                                       "kein Aktualisierungsdatum", "gültig"}));
        QVERIFY(m_workspace->read(DetailWorkspace::kRegister).endsWith("gültig\r\n"));

        QRRecycleView* list = m_screen->qr_rv();
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->data(list->index(0), QRRecycleView::QrValueRole).toString(), qrUuid);
        QCOMPARE(list->get_uuid(0), qrUuid);
        // The detail labels leave out both UUIDs: the formatted date, then the use date and the
        // status.
        const QStringList labels =
            list->data(list->index(0), QRRecycleView::DetailLabelsRole).toStringList();
        QCOMPARE(labels.size(), 3);
        QVERIFY(labels.at(0).startsWith("Datum: "));
        QCOMPARE(labels.mid(1), (QStringList{"kein Aktualisierungsdatum", "gültig"}));

        // A second creation appends after the first: 4 register rows, 2 list rows.
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());
        QCOMPARE(registerRows(*m_workspace).size(), 4);
        QCOMPARE(list->rowCount(), 2);
    }

    // Even a 201 whose body carries a createdAt counts as a refusal here, as does a 500. Either
    // way the raw body follows the alert prefix and the register keeps its bytes.
    void refusalsAreShownAndWriteNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("201 with a complete answer")
            << 201
            << QByteArray(
                   R"({"data": {"id": 1, "attributes": {"createdAt": "2024-01-01T00:00:00.000Z"}}})");
        QTest::newRow("500") << 500 << QByteArray(R"({"error": "kaputt"})");
    }
    void refusalsAreShownAndWriteNothing() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        fake::Override answer;
        answer.status = status;
        answer.body = body;
        m_service->overrideEndpoint(fake::Endpoint::CreateQr, answer);
        const QByteArray before = m_workspace->read(DetailWorkspace::kRegister);

        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());

        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), before);
        QCOMPARE(m_alerts->size(), 1);
        QCOMPARE(m_alerts->at(0).at(0).toString(), QString("Fehlende Daten"));
        QCOMPARE(m_alerts->at(0).at(1).toString(),
                 "Fehler beim Senden an die API: " + QString::fromUtf8(body));
    }

    // The token is echoed three ways, as the row names say, and each must be replaced by "***" in
    // the alert.
    void refusalThatEchoesTheTokenNeverShowsIt_data() {
        QTest::addColumn<QByteArray>("echoed");
        QTest::newRow("as sent") << kToken.toUtf8();
        QTest::newRow("percent-encoded") << QByteArray("sitzung%2d123");
        QTest::newRow("JSON-escaped") << QByteArray("\\u0073itzung\\u002D123");
    }
    void refusalThatEchoesTheTokenNeverShowsIt() {
        QFETCH(QByteArray, echoed);
        fake::Override answer;
        answer.status = 401;
        // 2,500 dashes push the text past 2,000 characters. The expected text is masked first and
        // then cut to 2,000, so the mask is applied before the cut.
        answer.body = "Authorization: Bearer " + echoed + " " + QByteArray(2500, '-');
        m_service->overrideEndpoint(fake::Endpoint::CreateQr, answer);
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_alerts->size(), 1);
        const QString shown = "Authorization: Bearer *** " + QString(2500, '-');
        QCOMPARE(m_alerts->at(0).at(1).toString(),
                 "Fehler beim Senden an die API: " + shown.left(2000));
    }

    // A blank token file still sends the header. The fake answers with a JSON body containing
    // UnauthorizedError, which is shown, and nothing is written.
    void emptyTokenStillSendsBearerAndShowsTheRefusal() {
        m_workspace->write("token.txt", "  \r\n");
        const QByteArray before = m_workspace->read(DetailWorkspace::kRegister);
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());

        const auto requests = m_service->requestsTo("/api/qr-codes");
        QCOMPARE(requests.size(), 1);
        // The service side drops the blank after "Bearer" when it parses the header.
        QCOMPARE(requests.at(0).header("Authorization"), QByteArray("Bearer"));
        QCOMPARE(m_alerts->size(), 1);
        QVERIFY(m_alerts->at(0).at(1).toString().startsWith("Fehler beim Senden an die API: {"));
        QVERIFY(m_alerts->at(0).at(1).toString().contains("UnauthorizedError"));
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), before);
    }

    // The owner is checked by length alone. 35, 37 or 0 characters stop the creation before any
    // request, with the "Fehlende Daten" alert.
    void ownerOfTheWrongLengthIsRefusedBeforeSending_data() {
        QTest::addColumn<QString>("owner");
        QTest::newRow("35 characters") << kOwner.left(35);
        QTest::newRow("37 characters") << kOwner + "f";
        QTest::newRow("empty") << QString("");
    }
    void ownerOfTheWrongLengthIsRefusedBeforeSending() {
        QFETCH(QString, owner);
        m_screen->update_details(records::FieldList{{"UUID", owner}});
        QVERIFY(waitUntilIdle());
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_service->requestsTo("/api/qr-codes").size(), 0);
        QCOMPARE(m_alerts->size(), 1);
        QCOMPARE(m_alerts->at(0).at(0).toString(), QString("Fehlende Daten"));
        QCOMPARE(m_alerts->at(0).at(1).toString(), QString("OwnerUUID ist ungültig oder fehlt."));
    }

    // 36 'ä' make 36 QString characters but 72 UTF-8 bytes, and they pass. The owner check counts
    // characters and does not test the UUID form, and this owner lands in the register and the
    // list.
    void anyThirtySixCharactersPassTheOwnerTest() {
        const QString owner(36, QChar(u'ä'));
        m_screen->update_details(records::FieldList{{"UUID", owner}});
        QVERIFY(waitUntilIdle());
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_alerts->size(), 0);
        QCOMPARE(registerRows(*m_workspace).last().at(1), owner);
        QCOMPARE(m_screen->qr_rv()->rowCount(), 1);
    }

    // Status 200 is accepted, but without a non-empty createdAt no row can be built. The user is
    // told "kein Erstellungsdatum" and the register keeps its bytes.
    void answerWithoutCreatedAtIsReportedAndNotRecorded_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no attributes") << QByteArray(R"({"data": {"id": 1}})");
        QTest::newRow("empty createdAt")
            << QByteArray(R"({"data": {"attributes": {"createdAt": ""}}})");
        QTest::newRow("not JSON") << QByteArray("<html>ok</html>");
    }
    void answerWithoutCreatedAtIsReportedAndNotRecorded() {
        QFETCH(QByteArray, body);
        fake::Override answer;
        answer.status = 200;
        answer.body = body;
        m_service->overrideEndpoint(fake::Endpoint::CreateQr, answer);
        const QByteArray before = m_workspace->read(DetailWorkspace::kRegister);
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), before);
        QCOMPARE(m_alerts->size(), 1);
        QVERIFY(m_alerts->at(0).at(1).toString().contains("kein Erstellungsdatum"));
    }

    void requestWithoutAnswerIsReportedAndNotRecorded() {
        // Points the API at an address where the test expects no answer, so the request fails
        // before any response.
        m_workspace->writeConfig("http://127.0.0.1:1");
        const QByteArray before = m_workspace->read(DetailWorkspace::kRegister);
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), before);
        QCOMPARE(m_alerts->size(), 1);
        // German throughout: libcurl's English text stays on the diagnostic line.
        QCOMPARE(m_alerts->at(0).at(1).toString(),
                 QStringLiteral("Fehler beim Senden an die API: Keine Verbindung zu 127.0.0.1."));
    }

    // A register the program refuses to read, or whose last line ends inside a quoted cell (the
    // row would become part of it), gets no row: the code stays pending for the list.
    void registerThatCannotBeReadGetsNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cause"); // %1: the register's path
        // The first row's bytes fail UTF-8 decoding. The second row opens a quoted cell that the
        // file never closes.
        QTest::newRow("not UTF-8")
            << DetailWorkspace::kRegisterHeader + "q-0;" + kOwner.toUtf8() + ";c;u;g\xFCltig\r\n"
            << "Die Datei „%1“ ist nicht in UTF-8 kodiert.";
        QTest::newRow("open quoted cell")
            << DetailWorkspace::kRegisterHeader + "q-0;" + kOwner.toUtf8() + ";c;u;\"g\xC3\xBCl"
            << "In der letzten Zeile der Datei „%1“ fehlt ein schließendes Anführungszeichen; "
               "eine neue Zeile würde in diesem Feld verschwinden.";
    }
    // The service did create the code (count 1), but the register keeps its exact bytes. The alert
    // names the cause, and the row waits in pendingRows for a later load.
    void registerThatCannotBeReadGetsNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cause);
        m_workspace->write(DetailWorkspace::kRegister, bytes);
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());

        QCOMPARE(m_service->codeCount(), 1);
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), bytes);
        QCOMPARE(m_alerts->size(), 1);
        QCOMPARE(m_alerts->at(0).at(1).toString(),
                 "Der QR-Code wurde erstellt, konnte aber noch nicht in die qrcodes.csv "
                 "eingetragen werden: " +
                     cause.arg(m_workspace->path(DetailWorkspace::kRegister)));
        QCOMPARE(m_screen->qr_rv()->pendingRows().size(), 1);
    }

    // A pending row whose append keeps failing for a reason other than the lock blocks no load
    // of the list; the user is told once per row.
    void pendingRowThatCannotBeAppendedBlocksNoLoad() {
        // A register with one row of kOwner. Its byte size is the limit below, so any append fails
        // while reads still work.
        const QByteArray before = DetailWorkspace::kRegisterHeader + "q-0;" + kOwner.toUtf8() +
                                  ";2024-01-01T00:00:00.000Z;kein Aktualisierungsdatum;gültig\r\n";
        m_workspace->write(DetailWorkspace::kRegister, before);
        QRRecycleView* list = m_screen->qr_rv();
        FileSizeLimit noGrowth(before.size());

        m_screen->create_qr_code(); // its append and the reload's append both fail
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_alerts->size(), 1);
        // German only: the system's own reason goes to a diagnostic line.
        QCOMPARE(m_alerts->at(0).at(1).toString(),
                 "Der QR-Code wurde erstellt, konnte aber noch nicht in die qrcodes.csv "
                 "eingetragen werden: Die Datei „" +
                     m_workspace->path(DetailWorkspace::kRegister) +
                     "“ konnte nicht gelesen oder geschrieben werden.");
        // The list still loads kOwner's existing row even though the pending row could not be
        // appended.
        QCOMPARE(list->rowCount(), 1); // loaded all the same
        QCOMPARE(list->pendingRows().size(), 1);

        // The reload tries the append again and fails, but the row was already reported, so no
        // second alert.
        list->load_qr_data();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_alerts->size(), 1); // told already
        QCOMPARE(list->pendingRows().size(), 1);

        // A code that met the lock earlier, not reported yet: the next load tells about it once.
        const csv::Row locked = qrcodes::newRegisterRow("77777777-2222-4333-8444-555555555555",
                                                        kOwner, "2024-02-02T00:00:00.000Z");
        list->queueRegisterRow(locked);
        list->load_qr_data();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_alerts->size(), 2);
        QCOMPARE(m_alerts->at(1).at(0).toString(), "Fehler");
        const QString told = m_alerts->at(1).at(1).toString();
        QVERIFY2(told.startsWith("Ein erstellter QR-Code konnte noch nicht in die qrcodes.csv "
                                 "eingetragen werden: Die Datei „"),
                 qPrintable(told));
        QVERIFY2(told.endsWith(" Der Eintrag wird beim nächsten Laden der Liste wiederholt."),
                 qPrintable(told));
        list->load_qr_data();
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_alerts->size(), 2);
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), before);

        // With room again, one load appends both pending rows in queue order. That gives header,
        // q-0, the created code and then the queued row at index 3, and 3 list rows for kOwner.
        noGrowth.lift(); // the share has room again: both rows land, in order
        list->load_qr_data();
        QVERIFY(waitUntilIdle());
        QVERIFY(list->pendingRows().isEmpty());
        const auto rows = registerRows(*m_workspace);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(3), locked);
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(m_alerts->size(), 2);
    }

    // Without a register file, creation first writes the five-column header and then the row,
    // giving 2 parsed rows.
    void missingRegisterIsCreatedWithItsHeader() {
        QFile::remove(m_workspace->path(DetailWorkspace::kRegister));
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle());
        const auto rows = registerRows(*m_workspace);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), (csv::Row{"UUID", "OwnerUUID", "CreatedAt", "UseDate", "Status"}));
        QCOMPARE(m_screen->qr_rv()->rowCount(), 1);
    }

private:
    // Declared in creation order, so members are destroyed in reverse, as in cleanup.
    std::unique_ptr<fake::FakeService> m_service;
    std::unique_ptr<DetailWorkspace> m_workspace;
    std::unique_ptr<DatensatzScreen> m_screen;
    std::unique_ptr<QSignalSpy> m_alerts;
};

QTEST_MAIN(TestQrCreation)
#include "tst_qr_creation.moc"
