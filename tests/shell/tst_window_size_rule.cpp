/*
 * Checks the one-time window size rule against a config.ini written fresh for each case. Each case
 * writes the file, makes a WindowSizeRule, reads its snapshot, then applies it to a window sized
 * 1024 x 768. A usable size resizes the window, and the file then holds size_set = True. A refused
 * size leaves both the window and the file's bytes unchanged. In both cases the rule is no longer
 * pending afterwards.
 */
#include "shell/window_size_rule.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

// The one-time window size from config.ini: sizes the first screen can be shown in are applied
// and recorded; zero, negative, too small or unreadable ones leave the window as it is and the
// file untouched.
class TstWindowSizeRule : public QObject {
    Q_OBJECT

private:
    // Current folder for the whole run, so each bare "config.ini" path lands here and not next to
    // the real program.
    QTemporaryDir m_folder;

    // Builds an INI text with CRLF line endings; sizeSet defaults to False so each case starts
    // with the size still to be applied.
    static QByteArray config(const QByteArray& width, const QByteArray& height,
                             const QByteArray& sizeSet = "False") {
        return "[API]\r\nurl = http://127.0.0.1:9\r\n\r\n[WINDOW]\r\nwidth = " + width +
               "\r\nheight = " + height + "\r\nsize_set = " + sizeSet + "\r\n";
    }

    static void writeConfig(const QByteArray& bytes) {
        QFile file(QStringLiteral("config.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Checks that every byte was written, so a later comparison with `written` is meaningful.
        QCOMPARE(file.write(bytes), bytes.size());
    }

    static QByteArray readConfig() {
        QFile file(QStringLiteral("config.ini"));
        // An empty array stands for a file that could not be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        // Must run before any case, since writeConfig and readConfig use relative paths.
        QDir::setCurrent(m_folder.path());
    }

    void sizeIsAppliedOnlyWhenTheFirstScreenFits_data() {
        QTest::addColumn<QByteArray>("width");
        QTest::addColumn<QByteArray>("height");
        QTest::addColumn<bool>("applied");
        QTest::newRow("usual size") << QByteArray("1280") << QByteArray("800") << true;
        // Both sides equal to the smallest size pass: the limit is inclusive, while 699 or 573
        // below is refused.
        QTest::newRow("exactly the smallest") << QByteArray("700") << QByteArray("574") << true;
        // Accepted even though it may exceed the screen; only the smallest size limits it.
        QTest::newRow("larger than any screen") << QByteArray("5000") << QByteArray("3000") << true;
        QTest::newRow("negative width") << QByteArray("-5") << QByteArray("800") << false;
        QTest::newRow("negative height") << QByteArray("1280") << QByteArray("-1") << false;
        QTest::newRow("zero width") << QByteArray("0") << QByteArray("800") << false;
        QTest::newRow("zero height") << QByteArray("1280") << QByteArray("0") << false;
        QTest::newRow("one pixel narrower") << QByteArray("699") << QByteArray("800") << false;
        QTest::newRow("one pixel lower") << QByteArray("1280") << QByteArray("573") << false;
        QTest::newRow("tiny") << QByteArray("1") << QByteArray("1") << false;
        // A width that does not parse as a number is refused like a too-small one.
        QTest::newRow("not a number") << QByteArray("breit") << QByteArray("800") << false;
    }

    void sizeIsAppliedOnlyWhenTheFirstScreenFits() {
        QFETCH(QByteArray, width);
        QFETCH(QByteArray, height);
        QFETCH(bool, applied);
        const QByteArray written = config(width, height);
        writeConfig(written);
        WindowSizeRule rule;
        // 700 x 574 is the smallest size used by every row of the table above.
        rule.setSmallestSize(QSize(700, 574));
        rule.readSnapshot();
        QWindow window;
        window.resize(1024, 768);
        rule.apply(&window);
        QVERIFY(!rule.pending());
        if (applied) {
            QCOMPARE(window.size(), QSize(width.toInt(), height.toInt()));
            QVERIFY(readConfig().contains("size_set = True\r\n"));
        } else {
            QCOMPARE(window.size(), QSize(1024, 768));
            // The whole file is compared byte for byte, so even a rewrite with the same values is
            // not allowed.
            QCOMPARE(readConfig(), written); // still pending for a run with a usable size
        }
    }

    // Without a smallest size the rule still refuses sizes that cannot make a window.
    void zeroAndNegativeNeverApply() {
        // No setSmallestSize here, yet -5 x 0 must still leave the 1024 x 768 window as it is.
        writeConfig(config("-5", "0"));
        WindowSizeRule rule;
        rule.readSnapshot();
        QWindow window;
        window.resize(1024, 768);
        rule.apply(&window);
        QCOMPARE(window.size(), QSize(1024, 768));
    }
};

QTEST_MAIN(TstWindowSizeRule)
#include "tst_window_size_rule.moc"
