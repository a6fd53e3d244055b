/*
 * Checks QrRegister against semicolon-separated register files in a temporary directory, comparing
 * raw bytes through readBytes and writeBytes. append creates a missing file with a header, and
 * readMappings keys each row by its header name. applyStatusAnswers rewrites UseDate and Status
 * for rows matched by UUID in the file as it is at that moment. Files without data rows stay byte
 * for byte unchanged. Unreadable, missing or malformed registers raise a StorageError of a
 * specific kind and leave the bytes as they were.
 */
#include "qrcodes/core/qr_register.h"
#include "storage/storage_error.h"
#include "tests/storage/storage_test_util.h"

#include <QTemporaryDir>
#include <QtTest>

using qrcodes::QrRegister;
using qrcodes::StatusAnswer;
using storageTest::readBytes;
using storageTest::writeBytes;

namespace {

// The header a newly created register gets, with CRLF line ends; the expected file contents below
// repeat it.
const QByteArray kHeader = "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n";
// The status gültig spelled out as UTF-8 bytes, so expected contents match what append writes for
// that status.
const QByteArray kValid = "g\xC3\xBCltig";
const QString kUsedAt = QStringLiteral("2024-05-06T07:08:09.123Z");

} // namespace

class TestQrRegister : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private slots:
    // Gives each test function and each data row its own file, so no test sees a register left
    // behind by another.
    void init() {
        m_path = m_dir.filePath(
            QStringLiteral("%1-%2.csv").arg(QTest::currentTestFunction(), QTest::currentDataTag()));
    }

    void appendCreatesMissingRegisterWithHeader() {
        QrRegister(m_path).append(
            {"q1", "o1", "2024-01-01T00:00:00.000Z", "kein Aktualisierungsdatum", "gültig"});
        QCOMPARE(readBytes(m_path),
                 kHeader + "q1;o1;2024-01-01T00:00:00.000Z;kein Aktualisierungsdatum;" + kValid +
                     "\r\n");
    }

    void readMappingsByHeaderName() {
        // A byte order mark before the header, nonstandard header names, a blank line and a short
        // row. The blank line yields no row, and the short row gets empty values for its missing
        // columns.
        writeBytes(m_path, "\xEF\xBB\xBFUUID;Owner;Created;UseDate;Status\r\n"
                           "q1;o1;c1;d1;s1\r\n"
                           "\r\n"
                           "q2;o2\r\n");
        const QList<qrcodes::RegisterRow> rows = QrRegister(m_path).readMappings();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value("UUID"), "q1");
        QCOMPARE(rows.at(0).value("Status"), "s1");
        QCOMPARE(rows.at(1).value("UUID"), "q2");
        // Missing trailing fields still appear as keys holding an empty string, not as absent
        // keys.
        QVERIFY(rows.at(1).contains("UseDate"));
        QCOMPARE(rows.at(1).value("UseDate"), "");
    }

    // What the file holds at the rewrite counts, not an earlier read: a row appended after the
    // caller read the register survives, and answers apply by UUID wherever the row now is.
    void applyStatusAnswersByUuidToCurrentContent() {
        writeBytes(m_path, kHeader + "q1;o1;c1;kein;" + kValid + "\r\n" +
                               "\r\n"
                               "q2;o1;c2;kein;" +
                               kValid +
                               "\r\n"
                               "q3;o2\r\n"
                               "q4;o2;c4;d4;s4;extra;\"x;y\"\r\n");
        const QrRegister reg(m_path);
        // q5 is appended through the same object before the rewrite, so it exists only in the file
        // and in no earlier read.
        reg.append({"q5", "o3", "c5", "kein", "gültig"});
        QVERIFY(reg.applyStatusAnswers({{"q2", StatusAnswer{"Verwendet", kUsedAt}},
                                        {"q1", StatusAnswer{"ungültig", kUsedAt}},
                                        {"q3", StatusAnswer{"verwendet", kUsedAt}},
                                        {"q4", StatusAnswer{"verwendet", kUsedAt}},
                                        {"q5", StatusAnswer{"VERWENDET", kUsedAt}}}));
        const QByteArray used = kUsedAt.toUtf8();
        // Expected result: the blank line is gone and q1 stays as it was, since its answer is
        // ungültig. The rows answered with a form of verwendet, in any letter case, get the
        // answer's time as UseDate and the answer's status as written. The short row q3 is padded
        // to five fields with an empty CreatedAt, and q4 keeps its extra fields, the quoted one
        // included.
        QCOMPARE(readBytes(m_path),
                 kHeader + "q1;o1;c1;kein;" + kValid + "\r\n" + "q2;o1;c2;" + used +
                     ";Verwendet\r\n" + "q3;o2;;" + used + ";verwendet\r\n" + "q4;o2;c4;" + used +
                     ";verwendet;extra;\"x;y\"\r\n" + "q5;o3;c5;" + used + ";VERWENDET\r\n");
    }

    void statusRewriteKeepsTheByteOrderMark() {
        const QByteArray mark("\xEF\xBB\xBF");
        writeBytes(m_path, mark + kHeader + "q1;o1;c1;kein;" + kValid + "\r\n");
        // The byte order mark must still stand in front of the header after the rewrite.
        QVERIFY(QrRegister(m_path).applyStatusAnswers({{"q1", {"verwendet", kUsedAt}}}));
        QCOMPARE(readBytes(m_path),
                 mark + kHeader + "q1;o1;c1;" + kUsedAt.toUtf8() + ";verwendet\r\n");
    }

    void registerWithoutDataRowsStaysByteForByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        // LF line ends and no byte order mark: the byte comparison fails if the register is
        // rewritten at all, even with its contents unchanged.
        QTest::newRow("header only") << QByteArray("UUID;A;B;UseDate;Status\n");
        QTest::newRow("header and blank lines") << QByteArray("UUID;A;B;UseDate;Status\r\n\r\n\n");
        QTest::newRow("0 bytes") << QByteArray("");
    }
    void registerWithoutDataRowsStaysByteForByte() {
        QFETCH(QByteArray, bytes);
        writeBytes(m_path, bytes);
        const QrRegister qrRegister(m_path);
        QVERIFY(qrRegister.readMappings().isEmpty());
        // With no data row there is nothing to match, so applyStatusAnswers returns false and
        // leaves the file untouched.
        QVERIFY(!qrRegister.applyStatusAnswers({{"q1", {"verwendet", kUsedAt}}}));
        QCOMPARE(readBytes(m_path), bytes);
    }

    // The creation's append: a register the program cannot read gets nothing.
    void appendToAnUnreadableRegisterWritesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<StorageError::Kind>("kind");
        // The Latin-1 byte for ü makes the file invalid UTF-8.
        QTest::newRow("Latin-1") << QByteArray(kHeader + "q1;o1;c;u;g\xFCltig\r\n")
                                 << StorageError::Kind::NotUtf8;
        // A blank first line means the file has no header.
        QTest::newRow("blank first line")
            << QByteArray("\r\n" + kHeader) << StorageError::Kind::NoHeader;
    }
    void appendToAnUnreadableRegisterWritesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(StorageError::Kind, kind);
        writeBytes(m_path, bytes);
        try {
            QrRegister(m_path).append({"q2", "o1", "c", "kein Aktualisierungsdatum", "gültig"});
            QFAIL("no error");
        } catch (const StorageError& error) {
            QCOMPARE(error.kind(), kind);
        }
        // The file must hold exactly what was written, so the register is checked before append
        // writes anything.
        QCOMPARE(readBytes(m_path), bytes);
    }

    void missingRegisterIsAnErrorAndNotCreated() {
        try {
            // Even an empty set of answers does not excuse a missing file.
            QrRegister(m_path).applyStatusAnswers({});
            QFAIL("no error");
        } catch (const StorageError& error) {
            QCOMPARE(error.kind(), StorageError::Kind::Missing);
        }
        // Unlike append, which creates a missing register, applyStatusAnswers leaves the file
        // absent.
        QVERIFY(!QFile::exists(m_path));
    }

    void headerWithoutStatusColumnWritesNothing() {
        // The status column is named Zustand here, so the Status header the rewrite needs is
        // absent.
        const QByteArray bytes("UUID;A;B;UseDate;Zustand\nq1;o;c;d;s\n");
        writeBytes(m_path, bytes);
        try {
            QrRegister(m_path).applyStatusAnswers({{"q1", {"verwendet", kUsedAt}}});
            QFAIL("no error");
        } catch (const StorageError& error) {
            QCOMPARE(error.kind(), StorageError::Kind::MissingColumn);
        }
        QCOMPARE(readBytes(m_path), bytes);
    }
};

QTEST_GUILESS_MAIN(TestQrRegister)
#include "tst_qr_register.moc"
