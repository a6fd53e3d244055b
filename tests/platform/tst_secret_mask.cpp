#include "platform/secret_mask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// The ways in which services have been seen to echo what they were sent, each written here on its
// own terms rather than by the code under test.
using Encoder = std::function<QString(const QString&)>;

QString hexDigits(QString text, bool upper) {
    // Changes only letters, so on hex digits only a–f are affected.
    return upper ? text.toUpper() : text.toLower();
}

QString percentEncoded(const QString& text, bool upper) {
    QString out;
    // QUrl::toPercentEncoding writes upper-case hex. The loop copies each % and rewrites the two
    // digits after it in the wanted case, then skips them.
    const QByteArray encoded = QUrl::toPercentEncoding(text);
    for (qsizetype at = 0; at < encoded.size(); ++at) {
        if (encoded[at] == '%') {
            out += '%' + hexDigits(QString::fromLatin1(encoded.mid(at + 1, 2)), upper);
            at += 2;
        } else {
            out += QLatin1Char(encoded[at]);
        }
    }
    return out;
}

QString everyBytePercentEncoded(const QString& text) {
    QString out;
    for (const char byte : text.toUtf8())
        out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString formEncoded(const QString& text) {
    // The blank is excluded from encoding and then turned into +. A + in the text is still encoded
    // as %2B.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, " ")).replace(' ', '+');
}

// The inside of a JSON string as Qt writes it: UTF-8 as it is, only what must be escaped.
QString qtJson(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The compact form of a one-element array is ["..."]. Cutting two bytes at each end leaves the
    // string's inside.
    return QString::fromUtf8(array.mid(2, array.size() - 4));
}

// Everything outside printable ASCII as \uXXXX, and "/" escaped as some services do.
QString asciiJson(const QString& text, bool upper, bool everyCharacter = false) {
    QString out;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (!everyCharacter && (unit == '"' || unit == '\\' || unit == '/'))
            out += QLatin1Char('\\') + c;
        else if (everyCharacter || unit < 0x20 || unit >= 0x7f)
            out += "\\u" +
                   hexDigits(QStringLiteral("%1").arg(uint(unit), 4, 16, QLatin1Char('0')), upper);
        else
            out += c;
    }
    return out;
}

const QList<QPair<const char*, Encoder>>& encoders() {
    static const QList<QPair<const char*, Encoder>> all{
        {"as typed", [](const QString& t) { return t; }},
        {"percent, upper-case hex", [](const QString& t) { return percentEncoded(t, true); }},
        {"percent, lower-case hex", [](const QString& t) { return percentEncoded(t, false); }},
        {"percent, every byte", everyBytePercentEncoded},
        {"form, + for a blank", formEncoded},
        {"JSON as Qt writes it", qtJson},
        {"JSON in ASCII, lower-case hex", [](const QString& t) { return asciiJson(t, false); }},
        {"JSON in ASCII, upper-case hex", [](const QString& t) { return asciiJson(t, true); }},
        {"JSON, every character", [](const QString& t) { return asciiJson(t, true, true); }},
    };
    return all;
}

} // namespace

// Secrets must not reach a diagnostic line in any form a service may echo them in.
class TestSecretMask : public QObject {
    Q_OBJECT

private slots:
    void everyEchoIsMasked_data() {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("echo");
        const QList<QPair<const char*, QString>> secrets{
            {"quotes and umlaut", QString::fromUtf8("Geheim \"ü\" pw")},
            {"backslash and slash", QStringLiteral("C:\\Pfad\\zu/datei")},
            {"blanks", QStringLiteral("  zwei Blanks ")},
            {"umlauts", QString::fromUtf8("Größe ÄÖÜ äöüß")},
            {"control characters", QStringLiteral("tab\there\x01\x7f")},
            {"beyond the BMP", QString::fromUtf8("Smiley \xf0\x9f\x98\x80 \xf0\x9d\x84\x9e")},
            {"escapes typed as such", QStringLiteral("%41+\\u0041\\\\")},
        };
        for (const auto& [secretName, secret] : secrets) {
            for (const auto& [encoderName, encode] : encoders()) {
                // Each row name joins the secret's and the encoder's name, for example "blanks,
                // form, + for a blank".
                QTest::addRow("%s, %s", secretName, encoderName) << secret << encode(secret);
            }
        }
    }

    void everyEchoIsMasked() {
        QFETCH(QString, secret);
        QFETCH(QString, echo);
        // The echo appears twice, so every occurrence must be masked, not only the first.
        QCOMPARE(platform::maskSecrets("Antwort [" + echo + "] und [" + echo + "] Ende", {secret}),
                 QString("Antwort [***] und [***] Ende"));
    }

    void maskingCases_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forms mixed within one echo")
            << QString("x G%c3%A9h\\u0065im\\/%2f y") << QStringList{QString::fromUtf8("Géheim//")}
            << "x *** y";
        QTest::newRow("surrogate pair in either case")
            << QString("\\uD83D\\ude00") << QStringList{QString::fromUtf8("\xf0\x9f\x98\x80")}
            << "***";
        QTest::newRow("a part of the secret is not masked")
            << "Gehei und eheim" << QStringList{"Geheim"} << "Gehei und eheim";
        // Letters must match in case, while the hex digits of escapes may be in either case.
        QTest::newRow("letters keep their case")
            << "geheim GEHEIM Geheim" << QStringList{"Geheim"} << "geheim GEHEIM ***";
        QTest::newRow("another character's escape is no match")
            << QString("G\\u00fd") << QStringList{QString::fromUtf8("Gü")} << QString("G\\u00fd");
        QTest::newRow("a backslash taken whole when escaped")
            << QString("[a\\\\]") << QStringList{"a\\"} << "[***]";
        QTest::newRow("plus sign of the secret, and blank as plus")
            << "a%2Bb a+b" << QStringList{"a+b"} << "*** ***";
        QTest::newRow("blank as plus") << "a+b" << QStringList{"a b"} << "***";
        // Longer secrets go first: if abc went first, abcdef would become ***def.
        QTest::newRow("longer secret first")
            << "abc-abcdef" << QStringList{"abc", "abcdef"} << "***-***";
        QTest::newRow("empty secret ignored") << "text" << QStringList{""} << "text";
        QTest::newRow("token and password together")
            << QString("tok%2D1 and pw%21") << QStringList{"tok-1", "pw!"} << "*** and ***";
    }

    void maskingCases() {
        QFETCH(QString, text);
        QFETCH(QStringList, secrets);
        QFETCH(QString, expected);
        QCOMPARE(platform::maskSecrets(text, secrets), expected);
    }

    // Characters with more than one form (a blank, "%", "\") must not make the work explode.
    void manyAmbiguousCharactersStayFast() {
        const QString secret = QString(40, '\\') + "x";
        const QString text = QString(1000, '\\');
        // 1000 backslashes against 40 backslashes and an x give no match, and finishing at all
        // shows the search stays bounded. 80 backslashes read as 40 escaped ones followed by x do
        // match.
        QCOMPARE(platform::maskSecrets(text, {secret}), text);
        QCOMPARE(platform::maskSecrets(QString(80, '\\') + "x", {secret}), QString("***"));
    }
};

QTEST_GUILESS_MAIN(TestSecretMask)
#include "tst_secret_mask.moc"
