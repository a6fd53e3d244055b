/*
 * Tests platform::answerExcerpt, which gives the part of an answer body that may go into a
 * diagnostic line. It replaces every occurrence of each non-empty secret with "***", trying longer
 * secrets first, and then cuts the result to 2000 characters.
 */
#include "platform/answer_excerpt.h"

#include <QTest>

// What of an answer body may go into a diagnostic line.
class TestAnswerExcerpt : public QObject {
    Q_OBJECT

private slots:
    void excerpt_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing secret")
            << "{\"error\": 1}" << QStringList{"tok"} << "{\"error\": 1}";
        QTest::newRow("every occurrence")
            << "Bearer tok, again tok" << QStringList{"tok"} << "Bearer ***, again ***";
        // If "abc" were replaced first, "abcdef" would become "***def". Trying the longer secret
        // first gives "***" for both.
        QTest::newRow("longer secret first")
            << "abc-abcdef" << QStringList{"abc", "abcdef"} << "***-***";
        QTest::newRow("empty secret ignored") << "text" << QStringList{""} << "text";
        // A 2500-character body is cut to its first 2000 characters.
        QTest::newRow("cut at 2000") << QString(2500, 'a') << QStringList{} << QString(2000, 'a');
        // Replaced before cutting: no beginning of the secret survives at the end.
        QTest::newRow("secret across the cut")
            << QString(1998, '.') + "geheim" << QStringList{"geheim"} << QString(1998, '.') + "**";
    }
    // For the secret across the cut: 1998 dots plus the six-letter secret become 1998 dots plus
    // "***", 2001 characters in all, and the cut to 2000 keeps two stars.
    void excerpt() {
        QFETCH(QString, body);
        QFETCH(QStringList, secrets);
        QFETCH(QString, expected);
        QCOMPARE(platform::answerExcerpt(body, secrets), expected);
    }
};

QTEST_GUILESS_MAIN(TestAnswerExcerpt)
#include "tst_answer_excerpt.moc"
