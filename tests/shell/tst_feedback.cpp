#include "shell/feedback.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// A snackbar stays long enough to read its text; the retry dialog acts once per press and tells
// its user when the failed access will not be repeated.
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

    // "Erneut versuchen" runs the action once per press; once the dialog is closing, whatever
    // closed it, a click that still reaches the button does nothing.
    void retryRunsOncePerPressAndNotWhileClosing() {
        QSignalSpy opened(Feedback::instance(), &Feedback::retryDialogRequested);
        int retries = 0;
        Feedback::instance()->show_retry_dialog([&retries](RetryRequest* dialog) {
            ++retries;
            dialog->close();
        });
        auto* closing = opened.at(0).at(0).value<RetryRequest*>();
        closing->retry();
        closing->retry();
        QCOMPARE(retries, 1);

        int reloads = 0;
        Feedback::instance()->show_retry_dialog([&reloads](RetryRequest*) { ++reloads; });
        auto* staying = opened.at(1).at(0).value<RetryRequest*>();
        staying->retry(); // the QR list's dialog stays open: each later press reloads again
        staying->retry();
        QCOMPARE(reloads, 2);
        staying->closing(); // "Abbrechen" or Escape has begun to close it
        staying->retry();
        QCOMPARE(reloads, 2);
        closing->release();
        staying->release();
    }

    // A failed access that will not be repeated says so to its owner: the retry dialog closed
    // without "Erneut versuchen", or right after the alert of any other failure.
    void givenUpRunsWhenTheAccessWillNotBeRepeated() {
        QSignalSpy opened(Feedback::instance(), &Feedback::retryDialogRequested);
        QSignalSpy alerts(Feedback::instance(), &Feedback::alertRequested);
        QObject owner;
        int retried = 0;
        int givenUp = 0;
        const auto show = [&](bool lockFailed) {
            Feedback::instance()->showStorageFailure(
                &owner, lockFailed, QStringLiteral("Die Datei fehlt."), [&retried] { ++retried; },
                [&givenUp] { ++givenUp; });
        };

        show(false);
        QCOMPARE(alerts.count(), 1);
        QCOMPARE(givenUp, 1);

        show(true);
        opened.at(0).at(0).value<RetryRequest*>()->release(); // "Abbrechen"
        QCOMPARE(givenUp, 2);
        QCOMPARE(retried, 0);

        show(true);
        auto* retriedDialog = opened.at(1).at(0).value<RetryRequest*>();
        retriedDialog->retry();
        retriedDialog->release();
        QCOMPARE(retried, 1);
        QCOMPARE(givenUp, 2);

        auto gone = std::make_unique<QObject>();
        Feedback::instance()->showStorageFailure(
            gone.get(), true, QString(), [] {}, [&givenUp] { ++givenUp; });
        gone.reset();
        opened.at(2).at(0).value<RetryRequest*>()->release();
        QCOMPARE(givenUp, 2);
    }
};

QTEST_GUILESS_MAIN(TstFeedback)
#include "tst_feedback.moc"
