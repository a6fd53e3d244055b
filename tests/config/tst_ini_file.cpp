/*
 * Tests the IniFile dialect used for config.ini, in both directions. Parsing must accept hand
 * edits: either separator, comments, any line-end style, continuation lines and keys in any case.
 * It must reject duplicates and malformed lines with a ConfigError of a given kind. Typed readers
 * for booleans and integers, and the value lookups, throw or fall back as shown. Serializing
 * writes one exact form: lower-case keys, " = ", CRLF, a blank line after each section, and no
 * comments. The final randomized test checks that every text which parses reaches that form after
 * one rewrite and stays there.
 */
#include "config/ini_file.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// The dialect of config.ini: reading rules for hand-edited files and the writer's exact form.
class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void rejects_data();
    void rejects();
    void booleans_data();
    void booleans();
    void integers();
    void missingSectionAndKeyAreNamed();
    void rewriteWritesKeysLowerCaseAndDropsComments();
    void newKeysAndSectionsAreAppendedAndOrderKept();
    void percentIsLiteral();
    void multiLineValueRoundTrips();
    void missingFileReadsEmpty();
    void writeReplacesWholeFile();
    void randomTextParsesOrFailsCleanlyAndRoundTrips();
};

// Each row gives the file text, the section and key to look up, and the expected value.
void TestIniFile::reads_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("[API]\r\nurl = https://x\r\n") << "API"
                           << "url"
                           << "https://x";
    // Keys are matched case-insensitively, both when stored and when looked up.
    QTest::newRow("capitalised key") << QByteArray("[WINDOW]\nSize_Set = False\n") << "WINDOW"
                                     << "size_set"
                                     << "False";
    QTest::newRow("lookup ignores key case") << QByteArray("[WINDOW]\nsize_set=1\n") << "WINDOW"
                                             << "SIZE_SET"
                                             << "1";
    QTest::newRow("colon separator") << QByteArray("[PROXY]\nhttp: http://p:3128\n") << "PROXY"
                                     << "http"
                                     << "http://p:3128";
    // The line is split at its first separator, the '=' after the key. The colons and '@' inside
    // the value stay part of it.
    QTest::newRow("first separator wins")
        << QByteArray("[PROXY]\nhttps = http://u:p@h:1\n") << "PROXY"
        << "https"
        << "http://u:p@h:1";
    QTest::newRow("value trimmed") << QByteArray("[USER]\nusername =   max  \t\n") << "USER"
                                   << "username"
                                   << "max";
    QTest::newRow("empty value") << QByteArray("[PROXY]\nhttp = \n") << "PROXY"
                                 << "http"
                                 << "";
    // Indented lines continue the previous value. Each one adds "\n" plus its text without the
    // leading whitespace, so a, b and c give "a\nb\nc".
    QTest::newRow("continuation line") << QByteArray("[USER]\nlastname = a\n   b\n\tc\n") << "USER"
                                       << "lastname"
                                       << "a\nb\nc";
    // A comment line inside a continuation is skipped without ending the value.
    QTest::newRow("comment inside continuation")
        << QByteArray("[USER]\nlastname = a\n# note\n  b\n") << "USER"
        << "lastname"
        << "a\nb";
    // Blank lines between continuation lines stay in the value, while blank lines before the next
    // section are cut off, giving "a\n\nb".
    QTest::newRow("blank line kept inside, cut at the end")
        << QByteArray("[USER]\nlastname = a\n\n  b\n\n\n[X]\n") << "USER"
        << "lastname"
        << "a\n\nb";
    QTest::newRow("comments ignored")
        << QByteArray("# top\n[API]\n; note\n  # indented note\nurl = u\n") << "API"
        << "url"
        << "u";
    // A lone "\r" ends a line just as "\n" and "\r\n" do.
    QTest::newRow("old Mac line ends") << QByteArray("[API]\rurl = u\r") << "API"
                                       << "url"
                                       << "u";
    QTest::newRow("no line end at the end") << QByteArray("[API]\nurl = u") << "API"
                                            << "url"
                                            << "u";
    // Indentation right after a header does not make a continuation, because there is no value yet
    // to continue.
    QTest::newRow("indented key after section") << QByteArray("[API]\n  url = u\n") << "API"
                                                << "url"
                                                << "u";
}

void TestIniFile::reads() {
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(IniFile::parse(text).value(section, key), expected);
}

void TestIniFile::rejects_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    // Kinds are stored as int because the data column is declared as int.
    const int duplicate = int(ConfigError::Kind::Duplicate);
    const int syntax = int(ConfigError::Kind::Syntax);
    QTest::newRow("duplicate key") << QByteArray("[API]\nurl = a\nurl = b\n") << duplicate;
    // Duplicate detection uses the case-folded key, so url and URL clash.
    QTest::newRow("duplicate key other case")
        << QByteArray("[API]\nurl = a\nURL = b\n") << duplicate;
    // A section may not come back later in the file, even when another section lies in between.
    QTest::newRow("duplicate section")
        << QByteArray("[API]\nurl = a\n[PROXY]\n[API]\nother = b\n") << duplicate;
    QTest::newRow("key before any section") << QByteArray("url = a\n[API]\n") << syntax;
    QTest::newRow("line without separator") << QByteArray("[API]\njust text\n") << syntax;
    QTest::newRow("empty key") << QByteArray("[API]\n= value\n") << syntax;
}

void TestIniFile::rejects() {
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    try {
        IniFile::parse(text);
        QFAIL("read did not fail");
    } catch (const ConfigError& error) {
        QCOMPARE(int(error.kind()), kind);
        QVERIFY(!error.message().isEmpty());
    }
}

void TestIniFile::booleans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 error
    // Accepted words are matched without regard to case.
    for (const char* word : {"1", "yes", "true", "on", "True", "YES", "On"})
        QTest::newRow(word) << word << 1;
    for (const char* word : {"0", "no", "false", "off", "False", "NO", "Off"})
        QTest::newRow(word) << word << 0;
    // Anything else is rejected: empty text, other numbers, abbreviations, or a valid word with
    // extra characters.
    for (const char* word : {"", "2", "y", "wahr", "true!"})
        QTest::newRow(qPrintable(QString("bad '%1'").arg(word))) << word << -1;
}

void TestIniFile::booleans() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    // Builds a one-key file around the word, so each row goes through a real parse.
    const IniFile ini = IniFile::parse(("[W]\nflag = " + text + "\n").toUtf8());
    if (expected < 0) {
        QVERIFY_THROWS_EXCEPTION(ConfigError, ini.boolValue("W", "flag"));
        return;
    }
    QCOMPARE(ini.boolValue("W", "flag"), expected == 1);
}

void TestIniFile::integers() {
    const IniFile ini = IniFile::parse("[WINDOW]\nwidth = 1920\nheight = 10x\nneg = -5\n");
    QCOMPARE(ini.intValue("WINDOW", "width"), 1920);
    QCOMPARE(ini.intValue("WINDOW", "neg"), -5);
    // "10x" is rejected as a whole; the leading digits are not read as 10.
    QVERIFY_THROWS_EXCEPTION(ConfigError, ini.intValue("WINDOW", "height"));
}

void TestIniFile::missingSectionAndKeyAreNamed() {
    const IniFile ini = IniFile::parse("[API]\nurl = u\n[user]\nremember = True\n");
    try {
        ini.value("USER", "remember"); // section names are case-sensitive
        QFAIL("no error");
    } catch (const ConfigError& error) {
        QCOMPARE(error.kind(), ConfigError::Kind::MissingSection);
        QVERIFY(error.message().contains("[USER]"));
    }
    try {
        ini.value("API", "Proxy");
        QFAIL("no error");
    } catch (const ConfigError& error) {
        QCOMPARE(error.kind(), ConfigError::Kind::MissingKey);
        QVERIFY(error.message().contains("\"proxy\""));
        QVERIFY(error.message().contains("[API]"));
    }
    // valueOr falls back when the section is missing, since only "user" exists; boolValueOr then
    // finds "True" under the exact lower-case name.
    QCOMPARE(ini.valueOr("USER", "remember", "fallback"), QString("fallback"));
    QCOMPARE(ini.boolValueOr("user", "remember", false), true);
}

void TestIniFile::rewriteWritesKeysLowerCaseAndDropsComments() {
    // The input has a comment, an indented key, an '=' without spaces and a colon separator. Only
    // the keys and values survive serialization.
    IniFile ini = IniFile::parse("# hand-edited\n[WINDOW]\n  Width=800\n; why\nSize_Set : False\n");
    ini.setBool("WINDOW", "size_set", true);
    QCOMPARE(ini.serialize(), QByteArray("[WINDOW]\r\nwidth = 800\r\nsize_set = True\r\n\r\n"));
}

// Setting an existing key keeps its position. A new key goes to the end of its section, and a new
// section goes to the end of the file.
void TestIniFile::newKeysAndSectionsAreAppendedAndOrderKept() {
    IniFile ini = IniFile::parse("[B]\nz = 1\na = 2\n[A]\nk = v\n");
    ini.setValue("B", "a", "changed"); // keeps its place
    ini.setValue("B", "m", "new");     // goes to the end of its section
    ini.addSection("USER");
    ini.addSection("A"); // exists: nothing happens
    ini.setValue("USER", "Firstname", "Anna");
    ini.setValue("USER", "lastname", "");
    QCOMPARE(ini.serialize(), QByteArray("[B]\r\nz = 1\r\na = changed\r\nm = new\r\n\r\n"
                                         "[A]\r\nk = v\r\n\r\n"
                                         "[USER]\r\nfirstname = Anna\r\nlastname = \r\n\r\n"));
    // setValue does not create sections; a section must be added first.
    QVERIFY_THROWS_EXCEPTION(ConfigError, ini.setValue("MISSING", "k", "v"));
}

// A '%' has no special meaning in either direction. Neither escapes nor interpolation patterns are
// expanded on read or on write.
void TestIniFile::percentIsLiteral() {
    IniFile ini = IniFile::parse("[PROXY]\nhttp = http://u:p%40ss@h:1\n");
    QCOMPARE(ini.value("PROXY", "http"), QString("http://u:p%40ss@h:1"));
    ini.setValue("PROXY", "https", "%(http)s 100%");
    const IniFile back = IniFile::parse(ini.serialize());
    QCOMPARE(back.value("PROXY", "https"), QString("%(http)s 100%"));
    QCOMPARE(back.value("PROXY", "http"), QString("http://u:p%40ss@h:1"));
}

void TestIniFile::multiLineValueRoundTrips() {
    IniFile ini;
    ini.addSection("USER");
    ini.setValue("USER", "lastname", "first\nsecond");
    // A multi-line value is written as a first line followed by tab-indented continuation lines,
    // which the parser joins back into the original text.
    QCOMPARE(ini.serialize(), QByteArray("[USER]\r\nlastname = first\r\n\tsecond\r\n\r\n"));
    QCOMPARE(IniFile::parse(ini.serialize()).value("USER", "lastname"), QString("first\nsecond"));
}

// Reading a missing file gives an empty IniFile without creating the file.
void TestIniFile::missingFileReadsEmpty() {
    QTemporaryDir dir;
    const IniFile ini = IniFile::read(dir.filePath("config.ini"));
    QVERIFY(ini.sections().isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("config.ini")));
}

void TestIniFile::writeReplacesWholeFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // A 4096-byte old file makes sure the shorter new content replaces the file rather than
    // overwriting only its beginning.
    old.write(QByteArray(4096, 'x'));
    old.close();
    IniFile ini;
    ini.addSection("API");
    ini.setValue("API", "url", "u");
    ini.write(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[API]\r\nurl = u\r\n\r\n"));
    // Only config.ini may remain in the folder, so writing leaves no extra file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.ini"}); // no leftovers
}

// Random hand-edits built from the characters that matter to the dialect: every text either
// fails with ConfigError or reads back identically after a rewrite.
void TestIniFile::randomTextParsesOrFailsCleanlyAndRoundTrips() {
    // The pieces are the characters and fragments that the parser treats specially, plus ordinary
    // letters and a non-ASCII letter.
    const QStringList pieces = {"[", "]",     "=",       ":",      " ", "\t", "#",
                                ";", "\r\n",  "\n",      "\r",     "a", "B",  "%",
                                "ü", "[T]\n", "k = v\n", "K: w\n", "  "};
    // The fixed seed makes every run generate the same 3000 texts, so a failure can be reproduced.
    QRandomGenerator random(4711);
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        // Each text starts with a section header, so generated keys can land inside a section.
        QString text = "[S]\n";
        // bounded(1, 40) excludes its upper end, so each text gets between 1 and 39 pieces.
        const int length = random.bounded(1, 40);
        for (int i = 0; i < length; ++i)
            text += pieces.at(random.bounded(int(pieces.size())));
        IniFile ini;
        try {
            ini = IniFile::parse(text.toUtf8());
        } catch (const ConfigError&) {
            continue;
        }
        ++parsed;
        const QByteArray written = ini.serialize();
        const IniFile back = IniFile::parse(written);
        // One rewrite must reach a fixed point: parsing the written bytes and writing again gives
        // the same bytes.
        QCOMPARE(back.serialize(), written);
        // Sections, key order and values must also survive the round trip, not just the bytes.
        QCOMPARE(back.sections(), ini.sections());
        for (const QString& section : ini.sections()) {
            QCOMPARE(back.keys(section), ini.keys(section));
            for (const QString& key : ini.keys(section))
                QCOMPARE(back.value(section, key), ini.value(section, key));
        }
    }
    QVERIFY2(parsed > 300,
             qPrintable(QString::number(parsed))); // the generator reaches the interesting part
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_ini_file.moc"
