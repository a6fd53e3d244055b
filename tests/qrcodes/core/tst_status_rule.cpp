/*
 * Checks applyStatusRule, which updates a row's use date and status in place from a service answer
 * and returns whether anything changed. Only an answer whose status is the word verwendet, in any
 * letter case and with nothing around it, is applied. It copies the answer's updatedAt into the
 * use date and keeps the answer's status text with its case unchanged. Every other answer leaves
 * both fields as they were, including gültig for a row that is already used.
 */
#include "qrcodes/core/status_rule.h"

#include <QtTest>

using qrcodes::StatusAnswer;

class TestStatusRule : public QObject {
    Q_OBJECT

private slots:
    void appliesOnlyTheUsedStatus_data() {
        QTest::addColumn<QString>("useDate");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("answerStatus");
        QTest::addColumn<QString>("updatedAt");
        QTest::addColumn<QString>("expectedUseDate");
        QTest::addColumn<QString>("expectedStatus");
        QTest::addColumn<bool>("changed");

        const QString none = QStringLiteral("kein Aktualisierungsdatum");
        const QString valid = QString::fromUtf8("gültig");
        const QString t1 = "2024-03-01T10:00:00.123Z", t2 = "2024-04-02T11:30:00.5Z";
        QTest::newRow("Verwendet stored as sent")
            << none << valid << "Verwendet" << t1 << t1 << "Verwendet" << true;
        QTest::newRow("upper case")
            << none << valid << "VERWENDET" << t1 << t1 << "VERWENDET" << true;
        QTest::newRow("gueltig leaves row")
            << none << valid << valid << t1 << none << valid << false;
        QTest::newRow("ungueltig leaves row")
            << none << valid << QString::fromUtf8("ungültig") << t1 << none << valid << false;
        QTest::newRow("other text leaves row")
            << none << valid << "verwendet " << t1 << none << valid << false;
        QTest::newRow("used row not reset by valid")
            << t1 << "verwendet" << valid << t2 << t1 << "verwendet" << false;
        QTest::newRow("used row follows newest updatedAt")
            << t1 << "verwendet"
            << "verwendet" << t2 << t2 << "verwendet" << true;
        // Applying an answer that already matches the row returns false, so a repeated answer
        // causes no change.
        QTest::newRow("same answer again changes nothing")
            << t1 << "verwendet"
            << "verwendet" << t1 << t1 << "verwendet" << false;
    }
    void appliesOnlyTheUsedStatus() {
        QFETCH(QString, useDate);
        QFETCH(QString, status);
        QFETCH(QString, answerStatus);
        QFETCH(QString, updatedAt);
        QFETCH(bool, changed);
        // useDate and status are changed through their references and then compared with the
        // expected columns below.
        QCOMPARE(qrcodes::applyStatusRule(useDate, status, StatusAnswer{answerStatus, updatedAt}),
                 changed);
        QTEST(useDate, "expectedUseDate");
        QTEST(status, "expectedStatus");
    }
};

QTEST_GUILESS_MAIN(TestStatusRule)
#include "tst_status_rule.moc"
