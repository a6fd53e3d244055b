#include "detail_workspace.h"
#include "support/fake_service.h"

#include "platform/file_lock.h"
#include "qrcodes/datensatz_screen.h"
#include "shell/feedback.h"
#include "storage/csv_codec.h"

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kOwner = QStringLiteral("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
const QString kToken = QStringLiteral("sitzung-123");
const QString kCode = QStringLiteral("11111111-2222-4333-8444-555555555551");

// Holds the exclusive lock of a shared file, as another workstation would.
class HeldLock {
public:
    explicit HeldLock(const QString& path)
        : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR)) {
        m_lock = platform::FileLock::acquire(m_fd, std::chrono::milliseconds(0));
    }
    ~HeldLock() {
        m_lock.reset();
        ::close(m_fd);
    }
    bool held() const { return m_lock.has_value(); }
    void release() { m_lock.reset(); }

private:
    int m_fd;
    std::optional<platform::FileLock> m_lock;
};

} // namespace

// The detail screen while another workstation holds a shared file locked (each lock wait lasts
// the full waiting time, so these tests take a while).
class TestDetailLocks : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_service = std::make_unique<fake::FakeService>();
        m_service->addToken(kToken);
        m_workspace = std::make_unique<DetailWorkspace>(m_service->url());
        m_workspace->write("token.txt", kToken.toUtf8());
        m_workspace->write(DetailWorkspace::kRegister, DetailWorkspace::kRegisterHeader);
        m_workspace->write(DetailWorkspace::kDatabase,
                           DetailWorkspace::kDatabaseHeader + kOwner.toUtf8() +
                               ";Frau;Anna;Schmidt;Hauptstr.;5a;Berlin;10115\r\n");
        m_screen = std::make_unique<DatensatzScreen>();
        m_screen->update_details(records::FieldList{{"UUID", kOwner}, {"Ort", "Berlin"}});
        QVERIFY(waitUntilIdle());
    }
    void cleanup() {
        m_screen.reset();
        m_workspace.reset();
        m_service.reset();
    }

    // The code exists at the service once the request succeeded: it must reach the register.
    void createdCodeIsAppendedOnceAfterTheLockFailure() {
        QSignalSpy retries(Feedback::instance(), &Feedback::retryDialogRequested);
        HeldLock lock(m_workspace->path(DetailWorkspace::kRegister));
        QVERIFY(lock.held());
        m_screen->create_qr_code();
        QVERIFY(waitUntilIdle(60000));
        // The append and the reload after it both found the register locked.
        QCOMPARE(retries.size(), 2);
        QCOMPARE(m_service->codeCount(), 1);
        QCOMPARE(csv::parse(m_workspace->read(DetailWorkspace::kRegister)).size(), 1);
        QCOMPARE(m_screen->qr_rv()->pendingRows().size(), 1);

        lock.release();
        auto* request = retries.last().at(0).value<RetryRequest*>();
        request->retry(); // "Erneut versuchen"
        QVERIFY(waitUntilIdle());
        request->retry(); // pressed again: the dialog stays open and only reloads
        QVERIFY(waitUntilIdle());

        const auto rows = csv::parse(m_workspace->read(DetailWorkspace::kRegister));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).at(1), kOwner);
        QVERIFY(m_service->code(rows.at(1).at(0)).has_value());
        QCOMPARE(m_screen->qr_rv()->rowCount(), 1);
        QVERIFY(m_screen->qr_rv()->pendingRows().isEmpty());
        QCOMPARE(retries.size(), 2);
    }

    // The typed texts stay in the edit fields, the record shown keeps what the file holds, and
    // "Erneut versuchen" saves again (not a reload of the QR list).
    void lockedDatabaseKeepsTheEditsAndTheRetrySavesThem() {
        QSignalSpy retries(Feedback::instance(), &Feedback::retryDialogRequested);
        const QByteArray before = m_workspace->read(DetailWorkspace::kDatabase);
        HeldLock lock(m_workspace->path(DetailWorkspace::kDatabase));
        QVERIFY(lock.held());
        m_screen->edit_data();
        m_screen->setEditText(0, "Hamburg");
        m_screen->save_details();
        QVERIFY(waitUntilIdle(60000));

        QCOMPARE(retries.size(), 1);
        QVERIFY(m_screen->edit_mode());
        QCOMPARE(m_screen->detailsRows().at(0).toMap().value("value").toString(), "Berlin");
        QCOMPARE(m_screen->details_dict()->at(1).second, QString("Berlin"));
        QCOMPARE(m_workspace->read(DetailWorkspace::kDatabase), before);

        lock.release();
        retries.at(0).at(0).value<RetryRequest*>()->retry();
        QVERIFY(waitUntilIdle());
        QCOMPARE(retries.size(), 1);
        QVERIFY(!m_screen->edit_mode());
        QCOMPARE(m_screen->details_dict()->at(1).second, QString("Hamburg"));
        QCOMPARE(m_workspace->read(DetailWorkspace::kDatabase),
                 DetailWorkspace::kDatabaseHeader + kOwner.toUtf8() +
                     ";Frau;Anna;Schmidt;Hauptstr.;5a;Hamburg;10115\r\n");
    }

    void lockedRegisterKeepsTheListRowsAndOffersTheRetry() {
        writeOneCodeOfTheOwner();
        QCOMPARE(m_screen->qr_rv()->rowCount(), 1);
        m_workspace->write(DetailWorkspace::kRegister, DetailWorkspace::kRegisterHeader);
        QSignalSpy retries(Feedback::instance(), &Feedback::retryDialogRequested);
        HeldLock lock(m_workspace->path(DetailWorkspace::kRegister));
        QVERIFY(lock.held());
        m_screen->qr_rv()->load_qr_data();
        QVERIFY(waitUntilIdle(60000));
        QCOMPARE(retries.size(), 1);
        QCOMPARE(m_screen->qr_rv()->rowCount(), 1); // the rows of the last load stay

        lock.release();
        retries.at(0).at(0).value<RetryRequest*>()->retry(); // "Erneut versuchen" reloads
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_screen->qr_rv()->rowCount(), 0);
    }

    // Locked at the read: no query is sent and nothing is written.
    void manualRefreshLockedAtTheReadAsksNothing() {
        const QByteArray before = writeOneCodeOfTheOwner();
        QSignalSpy retries(Feedback::instance(), &Feedback::retryDialogRequested);
        HeldLock lock(m_workspace->path(DetailWorkspace::kRegister));
        QVERIFY(lock.held());
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle(60000));
        QVERIFY(retries.size() >= 1); // the refresh's read; the reload after it meets it too
        QCOMPARE(m_service->requests().size(), 0);
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), before);
        QCOMPARE(m_screen->qr_rv()->rowCount(), 1);
    }

    // Locked at the rewrite (taken while the service answers): the new status is not written.
    void manualRefreshLockedAtTheRewriteWritesNothing() {
        const QByteArray before = writeOneCodeOfTheOwner();
        m_service->setCode(kCode, {"Verwendet", "x", "2024-06-07T08:09:10.5Z"});
        auto lock = std::make_shared<std::unique_ptr<HeldLock>>();
        const QString path = m_workspace->path(DetailWorkspace::kRegister);
        m_service->overrideEndpoint(fake::Endpoint::FindQr, fake::Override::before([lock, path] {
                                        *lock = std::make_unique<HeldLock>(path);
                                    }));
        QSignalSpy retries(Feedback::instance(), &Feedback::retryDialogRequested);
        m_screen->refresh_qr_status();
        QVERIFY(waitUntilIdle(60000));
        QVERIFY(*lock && (*lock)->held());
        QCOMPARE(m_service->requests().size(), 1);
        QVERIFY(retries.size() >= 1);
        QCOMPARE(m_workspace->read(DetailWorkspace::kRegister), before);
    }

private:
    QByteArray writeOneCodeOfTheOwner() {
        const QByteArray bytes = DetailWorkspace::kRegisterHeader + kCode.toUtf8() + ";" +
                                 kOwner.toUtf8() +
                                 ";2024-01-01T00:00:00.000Z;kein Aktualisierungsdatum;gültig\r\n";
        m_workspace->write(DetailWorkspace::kRegister, bytes);
        m_screen->qr_rv()->load_qr_data();
        return waitUntilIdle() ? bytes : QByteArray();
    }

    std::unique_ptr<fake::FakeService> m_service;
    std::unique_ptr<DetailWorkspace> m_workspace;
    std::unique_ptr<DatensatzScreen> m_screen;
};

QTEST_MAIN(TestDetailLocks)
#include "tst_detail_locks.moc"
