#include "shell/feedback.h"

#include <QSignalSpy>
#include <QTest>

// A snackbar stays long enough to read its text.
class TstFeedback : public QObject {
    Q_OBJECT

private slots:
    void snackbarDurationGrowsWithTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("durationMs");
        QTest::newRow("short: the shortest stay") << QStringLiteral("Gespeichert.") << 4000;
        QTest::newRow("60 characters") << QString(60, QLatin1Char('x')) << 6500;
        QTest::newRow("umlauts count once") << QString(60, QChar(0x00fc)) << 6500;
        QTest::newRow("long: the longest stay") << QString(400, QLatin1Char('x')) << 10000;
    }
    void snackbarDurationGrowsWithTheText() {
        QFETCH(QString, text);
        QFETCH(int, durationMs);
        QCOMPARE(Feedback::snackbarDuration(text), durationMs);
    }

    void showSnackbarSendsTheTextWithItsDuration() {
        QSignalSpy spy(Feedback::instance(), &Feedback::snackbarRequested);
        const QString text = QStringLiteral("Der Dienst hat nicht rechtzeitig geantwortet.");
        Feedback::instance()->showSnackbar(text);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), text);
        QCOMPARE(spy.at(0).at(1).toInt(), Feedback::snackbarDuration(text));
    }
};

QTEST_GUILESS_MAIN(TstFeedback)
#include "tst_feedback.moc"
