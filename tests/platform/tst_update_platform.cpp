/*
 * Tests the file and process helpers used during an update. They cover retryWithin under an
 * injected clock, renameFile and removeFile with their German refusal texts, and putting a
 * set-aside updater back from its .alt name. They also cover reading the update base URL from an
 * environment variable and, outside Windows, starting a program from the working folder. The
 * fallible helpers return std::optional<QString>, empty on success and a reason otherwise, which
 * the tests compare with std::nullopt or search for a phrase.
 */
#include "platform/file_operations.h"
#include "platform/process_starter.h"
#include "platform/set_aside_program.h"
#include "platform/update_base_url.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class UpdatePlatformTest : public QObject {
    Q_OBJECT

private slots:
    void retryWithinTheWindow_data() {
        QTest::addColumn<int>("refusedForMs");
        QTest::addColumn<int>("windowMs");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("waitedMs");
        // Pauses are 300 ms, and waitedMs is the fake time spent sleeping. Refused for 9950 ms,
        // attempts fall at 0, 300, …, 9900, and a last pause shortened to 100 ms reaches 10000,
        // where the attempt succeeds.
        QTest::newRow("at once") << 0 << 10000 << true << 0;
        QTest::newRow("after 9.95 s") << 9950 << 10000 << true << 10000;
        QTest::newRow("not within 10 s") << 10001 << 10000 << false << 10000;
        QTest::newRow("window 0: one attempt") << 1 << 0 << false << 0;
    }
    void retryWithinTheWindow() {
        QFETCH(int, refusedForMs);
        QFETCH(int, windowMs);
        QFETCH(bool, succeeds);
        QFETCH(int, waitedMs);
        // Time passes only while the retry sleeps, in steps as uneven as the pause allows.
        auto now = std::make_shared<std::chrono::milliseconds>(0);
        platform::RetryWindow window{std::chrono::milliseconds{windowMs}, 300ms, {}};
        // Both lambdas share one counter through the shared_ptr. The fake clock starts at the
        // steady clock's epoch and moves only by the pauses given to sleep, so the run is instant
        // and exact.
        window.clock.now = [now] { return std::chrono::steady_clock::time_point{} + *now; };
        window.clock.sleep = [now](std::chrono::milliseconds pause) { *now += pause; };
        int attempts = 0;
        const std::optional<QString> refusal = platform::retryWithin(window, [&] {
            ++attempts;
            return *now < std::chrono::milliseconds{refusedForMs}
                       ? std::optional<QString>(QStringLiteral("in Benutzung"))
                       : std::nullopt;
        });
        QCOMPARE(!refusal, succeeds);
        if (refusal)
            QCOMPARE(*refusal, QString("in Benutzung"));
        QCOMPARE(*now, std::chrono::milliseconds{waitedMs});
        // The last attempt is made at the end of the window, not one pause before it.
        QCOMPARE(attempts, waitedMs == 0 ? 1 : (waitedMs + 299) / 300 + 1);
    }

    void renameReplacesAFileInOneStep() {
        QTemporaryDir dir;
        const QString from = dir.filePath("new");
        const QString to = dir.filePath("main");
        for (const auto& [path, bytes] : {std::pair{from, "new"}, std::pair{to, "old"}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QCOMPARE(platform::renameFile(from, to), std::nullopt);
        QVERIFY(!QFileInfo::exists(from));
        QFile moved(to);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("new"));

        // A folder in the way is refused, with a German reason naming both paths.
        QVERIFY(QDir(dir.path()).mkpath("folder/inside"));
        // Renaming a file onto a folder that holds something must fail and leave the file in
        // place.
        const std::optional<QString> refused = platform::renameFile(to, dir.filePath("folder"));
        QVERIFY(refused);
        QVERIFY2(refused->contains("kann nicht nach") &&
                     refused->contains(QDir::toNativeSeparators(dir.filePath("folder"))),
                 qPrintable(*refused));
        QVERIFY(QFileInfo::exists(to));
    }

    void removeTakesALinkNotWhatItPointsTo() {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("kept");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The link lies in dir and points into another temporary folder, so removing it must leave
        // the target there.
        QVERIFY(QFile::link(target, dir.filePath("link")));
        QCOMPARE(platform::removeFile(dir.filePath("link")), std::nullopt);
        QVERIFY(!QFileInfo(dir.filePath("link")).isSymLink());
        QVERIFY(QFileInfo::exists(target));
        // Nothing there is nothing to do; a folder with something in it stays, with a reason.
        QCOMPARE(platform::removeFile(dir.filePath("missing")), std::nullopt);
        QVERIFY(QDir(dir.path()).mkpath("full/inside"));
        const std::optional<QString> refused = platform::removeFile(dir.filePath("full"));
        QVERIFY(refused && refused->contains("kann nicht entfernt werden"));
        QVERIFY(QFileInfo(dir.filePath("full")).isDir());
    }

    void setAsideProgramGoesBackOnlyWhereItsNameIsFree_data() {
        QTest::addColumn<QString>("program"); // what the program's name holds
        QTest::addColumn<QString>("aside");   // what the set-aside name holds
        QTest::addColumn<bool>("restored");
        // program and aside name what sits at each path before the call: a file, a folder, a link
        // to a file, a dangling link, or nothing for the empty string. Only a plain file set
        // aside, with nothing at the program's name, is put back.
        QTest::newRow("name free") << ""
                                   << "file" << true;
        QTest::newRow("name taken") << "file"
                                    << "file" << false;
        QTest::newRow("name taken by a folder") << "folder"
                                                << "file" << false;
        QTest::newRow("name taken by a dangling link") << "dangling link"
                                                       << "file" << false;
        QTest::newRow("nothing set aside") << ""
                                           << "" << false;
        QTest::newRow("a folder set aside") << ""
                                            << "folder" << false;
        QTest::newRow("a link set aside") << ""
                                          << "link" << false;
    }
    void setAsideProgramGoesBackOnlyWhereItsNameIsFree() {
        QFETCH(QString, program);
        QFETCH(QString, aside);
        QFETCH(bool, restored);
        QTemporaryDir dir;
        const QString programPath = dir.filePath(platform::kUpdaterFile);
        const QString asidePath = platform::setAsidePath(programPath);
        // kUpdaterFile names the program, and setAsidePath gives the .alt name derived from its
        // path.
        QVERIFY(asidePath.endsWith(".alt"));
        const auto make = [&](const QString& kind, const QString& path, const QByteArray& bytes) {
            if (kind == "file" || kind == "link") {
                // A link row writes the bytes to a file named elsewhere and links the path to it,
                // so the path itself is a link to a file.
                QFile file(kind == "file" ? path : dir.filePath("elsewhere"));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(bytes);
                if (kind == "link")
                    QVERIFY(QFile::link(file.fileName(), path));
            } else if (kind == "folder") {
                QVERIFY(QDir().mkpath(path));
            } else if (kind == "dangling link") {
                QVERIFY(QFile::link(dir.filePath("nowhere"), path));
            }
        };
        make(program, programPath, "current");
        make(aside, asidePath, "set aside");
        // Existence, link, folder and size together. When nothing is restored, both paths must
        // look exactly as before, so a refusal touches neither.
        const auto before = [](const QString& path) {
            const QFileInfo info(path);
            return std::tuple(info.exists(), info.isSymLink(), info.isDir(), info.size());
        };
        const auto programBefore = before(programPath);
        const auto asideBefore = before(asidePath);

        QCOMPARE(platform::restoreSetAsideProgram(programPath), restored);
        if (restored) {
            QFile file(programPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("set aside"));
            QVERIFY(!QFileInfo::exists(asidePath));
        } else {
            QCOMPARE(before(programPath), programBefore);
            QCOMPARE(before(asidePath), asideBefore);
        }
    }

    void baseUrl_data() {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QString>("url");
        // An unset or blank variable falls back to the build's DZ_UPDATE_BASE_URL, and a trailing
        // slash is dropped.
        QTest::newRow("unset") << QByteArray() << QString(DZ_UPDATE_BASE_URL);
        QTest::newRow("override") << QByteArray("http://127.0.0.1:8080")
                                  << QString("http://127.0.0.1:8080");
        QTest::newRow("trailing slash")
            << QByteArray("https://releases.example/") << QString("https://releases.example");
        QTest::newRow("blank") << QByteArray("  ") << QString(DZ_UPDATE_BASE_URL);
    }
    void baseUrl() {
        QFETCH(QByteArray, environment);
        QFETCH(QString, url);
        if (environment.isNull())
            qunsetenv(platform::kUpdateUrlVariable);
        else
            qputenv(platform::kUpdateUrlVariable, environment);
        QCOMPARE(platform::updateBaseUrl(), url);
        // Unset again so the variable does not carry into the next row.
        qunsetenv(platform::kUpdateUrlVariable);
    }

#ifndef Q_OS_WIN
    void startsTheProgramOfTheWorkingFolder() {
        QTemporaryDir dir;
        const QString program = dir.filePath("main");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its argument count into started.txt in its working folder, so the file
        // appears in dir only if it was started there.
        script.write("#!/bin/sh\necho \"$#\" > started.txt\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const QString previous = QDir::currentPath();
        // startProgram gets a bare name resolved in the current folder, so the test changes into
        // dir and back right after the call, before any check can return early.
        QVERIFY(QDir::setCurrent(dir.path()));
        const bool started = platform::startProgram("main");
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(started);
        // Started in the working folder, without arguments.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(dir.filePath("started.txt")).size() > 0, 5000);
        QFile marker(dir.filePath("started.txt"));
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(marker.readAll(), QByteArray("0\n"));
    }

    void doesNotLookOnThePath() {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // sh is found on PATH but not in the empty folder, so the start must be refused.
        const bool started = platform::startProgram("sh"); // on PATH, not in the folder
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(!started);
    }
#endif
};

QTEST_GUILESS_MAIN(UpdatePlatformTest)
#include "tst_update_platform.moc"
