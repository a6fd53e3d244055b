/*
 * Drives ReleaseInstaller against a temporary install folder with two files beside it, and checks
 * what a failed, crashed or refused installation leaves, and that a following recover() or
 * install_update() can proceed. Each test seeds the folder with writeFile, often with a master.zip
 * built by makeZip, and swaps in file operations: recordingMoves to note and refuse moves,
 * programRunningFrom to act like a running update program, or lambdas that throw Crash to stop a
 * run midway. The journal tests write update_rollback/journal by hand and expect recover() to
 * reject any line that leaves the folder, names a bookkeeping or protected path, or passes through
 * a link, and to change nothing when it does.
 */
#include "tests/updater/install_fixture.h"
#include "tests/updater/zip_fixture.h"

#include "updater/core/release_installer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using fixture::filesUnder;
using fixture::makeZip;
using fixture::readFile;
using fixture::writeFile;
using updater::ReleaseInstaller;
using namespace std::chrono_literals;

// What an installation leaves when it fails, is cut short, or meets a file in use: the install
// folder as it was, nothing touched outside it, and a next run that can proceed.
class InstallRollbackTest : public QObject {
    Q_OBJECT

private:
    // Holds the install folder and the outside files. Each test's init() resets the install folder
    // itself, because the same base directory serves every test.
    QTemporaryDir m_base;
    QString m_install;

    QString at(const QString& relative) const { return QDir(m_install).filePath(relative); }
    // Paths beside the install folder, not inside it; victim.txt and other.txt here must come
    // through any rollback unchanged.
    QString outside(const QString& name) const { return m_base.filePath(name); }

    // Default options with the retry length set to zero; the ten-second wait test leaves it at its
    // default instead.
    static updater::InstallerOptions quick() {
        updater::InstallerOptions options;
        options.retry.length = 0ms;
        return options;
    }

    // Quick options whose renames go through recordingMoves; `moved` is shared, so the test reads
    // the list after the installer has run.
    updater::InstallerOptions recording(std::shared_ptr<QStringList> moved,
                                        const QStringList& refused = {}) const {
        updater::InstallerOptions options = quick();
        options.files = fixture::recordingMoves(m_install, std::move(moved), refused);
        return options;
    }

    // The directories directly in `folder`.
    static QStringList foldersIn(const QString& folder) {
        return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Stands for the process ending; the tests catch it and then inspect the folder as the
    // interrupted run left it.
    struct Crash {};

private slots:
    // Runs before each test: it recreates an empty install folder and rewrites the two outside
    // files, so every test starts from the same state.
    void init() {
        m_install = m_base.filePath(QStringLiteral("install"));
        QDir(m_install).removeRecursively();
        QVERIFY(QDir().mkpath(m_install));
        writeFile(outside("victim.txt"), "victim");
        writeFile(outside("other.txt"), "other");
    }

    void failureWhileMovingPutsEverythingBack() {
        writeFile(at("main"), "old program");
        writeFile(at("res/a.txt"), "old a");
        writeFile(at("version.txt"), "1.0");
        const QByteArray archive = makeZip({{"version.txt", "1.1"},
                                            {"main", "new program"},
                                            {"res/a.txt", "new a"},
                                            {"res/new/b.txt", "b"},
                                            {"res/new/deep/c.txt", "c"},
                                            {"zz/z.txt", "z"}});
        writeFile(at("master.zip"), archive);
        auto moved = std::make_shared<QStringList>();
        // zz/z.txt is refused and sorts after the other files, so every earlier move has happened
        // and must be undone; the archive also creates res/new/ and res/new/deep/, which must go
        // again.
        ReleaseInstaller installer(m_install, recording(moved, {"zz/z.txt"}));
        QVERIFY(!installer.install_update());
        QCOMPARE(installer.error(), QString("zz/z.txt gesperrt"));
        // version.txt would have gone last: an interrupted update still reads as the old version.
        QCOMPARE(*moved, QStringList({"main", "res/a.txt", "res/new/b.txt", "res/new/deep/c.txt",
                                      "zz/z.txt"}));
        QCOMPARE(readFile(at("main")), QByteArray("old program"));
        QCOMPARE(readFile(at("res/a.txt")), QByteArray("old a"));
        QCOMPARE(readFile(at("version.txt")), QByteArray("1.0"));
        // The folders that the installation created are gone again; res/ was there before.
        QCOMPARE(foldersIn(at("res")), QStringList());
        // update_temp stays after the rollback; only the folders the installation created are
        // removed.
        QCOMPARE(foldersIn(m_install), QStringList({"res", "update_temp"}));

        // With the file free again, the next run installs everything, version.txt last.
        moved->clear();
        writeFile(at("master.zip"), archive);
        // A second run with nothing refused: the expected list is the first one plus version.txt,
        // and update_rollback is gone afterwards, so a completed install leaves no journal behind.
        QVERIFY(ReleaseInstaller(m_install, recording(moved)).install_update());
        QCOMPARE(*moved, QStringList({"main", "res/a.txt", "res/new/b.txt", "res/new/deep/c.txt",
                                      "zz/z.txt", "version.txt"}));
        QCOMPARE(readFile(at("res/new/deep/c.txt")), QByteArray("c"));
        QVERIFY(!QFileInfo::exists(at("update_rollback")));
    }

    void installationCutShortIsUndoneByTheNextRun() {
        writeFile(at("main"), "old program");
        writeFile(at("version.txt"), "1.0");
        writeFile(at("master.zip"), makeZip({{"version.txt", "1.1"},
                                             {"main", "new program"},
                                             {"new/deep/n.txt", "n"},
                                             {"zz/z.txt", "z"}}));
        // The process ends in the middle of the moves (as in a crash: nothing is cleaned up).
        updater::InstallerOptions crashing = quick();
        // Throws on the move onto zz/z.txt, after main was already replaced and zz/ created, so
        // the journal stays pending in update_rollback.
        crashing.files.rename = [&](const QString& from, const QString& to) {
            if (to == at("zz/z.txt"))
                throw Crash{};
            return platform::renameFile(from, to);
        };
        QVERIFY_THROWS_EXCEPTION(Crash, ReleaseInstaller(m_install, crashing).install_update());
        QCOMPARE(readFile(at("main")), QByteArray("new program"));
        QVERIFY(QFileInfo(at("zz")).isDir());
        QVERIFY(QFileInfo::exists(at("update_rollback/journal")));

        // A fresh installer's recover() reads the pending journal and undoes it: main gets its old
        // content back, and zz/ and new/ are removed, which leaves only update_temp.
        ReleaseInstaller nextRun(m_install, quick());
        QVERIFY(nextRun.recover());
        QCOMPARE(readFile(at("main")), QByteArray("old program"));
        QCOMPARE(readFile(at("version.txt")), QByteArray("1.0"));
        QCOMPARE(foldersIn(m_install), QStringList({"update_temp"}));
    }

    void journalInTheArchiveCannotSteerTheRollback() {
        writeFile(at("main"), "old program");
        writeFile(at("version.txt"), "1.0");
        // The archive carries its own update_rollback/journal, aimed at files outside the folder,
        // and a replacement copy of other.txt; the move onto zz/z.txt is refused, so the run rolls
        // back.
        writeFile(at("master.zip"),
                  makeZip({{"main", "new program"},
                           {"update_rollback/journal", "A ../victim.txt\nR ../other.txt\n"},
                           {"update_rollback/other.txt", "overwritten"},
                           {"version.txt", "1.1"},
                           {"zz/z.txt", "fails"}}));
        auto moved = std::make_shared<QStringList>();
        ReleaseInstaller installer(m_install, recording(moved, {"zz/z.txt"}));
        QVERIFY(!installer.install_update());
        QCOMPARE(installer.error(), QString("zz/z.txt gesperrt"));
        // Only main and zz/z.txt were moved: the archive's update_rollback entries were never
        // installed, so the installer's own journal decides what is undone.
        QCOMPARE(*moved, QStringList({"main", "zz/z.txt"}));
        QCOMPARE(readFile(outside("victim.txt")), QByteArray("victim"));
        QCOMPARE(readFile(outside("other.txt")), QByteArray("other"));
        QCOMPARE(readFile(at("main")), QByteArray("old program"));
        QCOMPARE(readFile(at("version.txt")), QByteArray("1.0"));
        QCOMPARE(foldersIn(m_install), QStringList({"update_temp"}));
    }

    // Each row is one journal line that names a path outside the folder, a bookkeeping or
    // protected path, a NUL, an unknown step letter or nothing at all; recover() must reject the
    // whole journal at that line.
    void journalNamingAnotherPathTouchesNothing_data() {
        QTest::addColumn<QByteArray>("line");
        // The absolute path percent-encoded, the form in which journal names are decoded (the sync
        // test reads R lines back with fromPercentEncoding); the next rows give it raw as well.
        const QByteArray absolute = QUrl::toPercentEncoding(outside("victim.txt"));
        QTest::newRow("parent step") << QByteArray("A ../victim.txt");
        QTest::newRow("parent step inside") << QByteArray("A res/../../victim.txt");
        QTest::newRow("absolute path") << "A " + absolute;
        QTest::newRow("absolute path, not encoded") << "A " + outside("victim.txt").toUtf8();
        QTest::newRow("drive letter") << QByteArray("A C:/victim.txt");
        QTest::newRow("backslashes") << QByteArray("A ..\\victim.txt");
        QTest::newRow("replace outside") << QByteArray("R ../victim.txt");
        QTest::newRow("folder outside") << QByteArray("D ..");
        QTest::newRow("set aside outside") << QByteArray("S ../victim.txt");
        QTest::newRow("the journal itself") << QByteArray("A update_rollback/journal");
        QTest::newRow("the work folder") << QByteArray("D update_temp");
        QTest::newRow("below the set-aside program's name") << QByteArray("D updater.alt/x");
        QTest::newRow("the settings") << QByteArray("A config.ini");
        QTest::newRow("the token, replaced") << QByteArray("R res/token.txt");
        QTest::newRow("NUL in the name") << QByteArray("A added.txt%00.bak");
        QTest::newRow("unknown step") << QByteArray("X main");
        QTest::newRow("empty line") << QByteArray();
    }
    void journalNamingAnotherPathTouchesNothing() {
        QFETCH(QByteArray, line);
        // As a crash would leave it, plus one line that no installation writes.
        writeFile(at("main"), "half-updated");
        writeFile(at("update_rollback/files/main"), "before the crash");
        writeFile(at("added.txt"), "added by the crashed run");
        // Two valid lines come before the bad one, so the unchanged main, added.txt and copy show
        // that the journal is checked as a whole before any step is undone.
        const QByteArray journal = "R main\nA added.txt\n" + line + "\n";
        writeFile(at("update_rollback/journal"), journal);

        ReleaseInstaller nextRun(m_install, quick());
        QVERIFY(!nextRun.recover());
        // The bad line is the third of the journal, and the error names it by that number.
        QVERIFY2(nextRun.error().contains("Installationsjournal ist ungültig (Zeile 3"),
                 qPrintable(nextRun.error()));
        QCOMPARE(readFile(outside("victim.txt")), QByteArray("victim"));
        QCOMPARE(readFile(at("main")), QByteArray("half-updated"));
        QCOMPARE(readFile(at("added.txt")), QByteArray("added by the crashed run"));
        QCOMPARE(readFile(at("update_rollback/journal")), journal);
        QCOMPARE(readFile(at("update_rollback/files/main")), QByteArray("before the crash"));
    }

    void journalLeadingThroughALinkTouchesNothing_data() {
        QTest::addColumn<QString>("link"); // in the install folder, to the outside folder
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("added file in a linked folder") << "lnk" << QByteArray("A lnk/victim.txt");
        QTest::newRow("replaced file in a linked folder")
            << "lnk" << QByteArray("R lnk/victim.txt");
        QTest::newRow("created folder in a linked folder") << "lnk" << QByteArray("D lnk/empty");
        QTest::newRow("set-aside file in a linked folder")
            << "lnk" << QByteArray("S lnk/victim.txt");
        QTest::newRow("deeper below a linked folder") << "res/lnk" << QByteArray("D res/lnk/empty");
        QTest::newRow("a linked file") << "lnk" << QByteArray("A lnk");
        QTest::newRow("copies in a linked folder")
            << "update_rollback/files" << QByteArray("R victim.txt");
    }
    void journalLeadingThroughALinkTouchesNothing() {
        QFETCH(QString, link);
        QFETCH(QByteArray, line);
        // The text of every line stays inside; the link leads out.
        const QString elsewhere = outside("elsewhere");
        writeFile(elsewhere + "/victim.txt", "victim");
        writeFile(elsewhere + "/victim.txt.alt", "set aside");
        QVERIFY(QDir().mkpath(elsewhere + "/empty"));
        // A listing of the outside folder taken before recovery and compared afterwards, so
        // nothing may be added or removed there.
        const QStringList outsideBefore = filesUnder(elsewhere);
        writeFile(at("added.txt"), "added by the crashed run");
        writeFile(at("update_rollback/files/lnk/victim.txt"), "copy");
        writeFile(at("update_rollback/files/victim.txt"), "copy");
        writeFile(at("victim.txt"), "installed");
        QVERIFY(QDir().mkpath(QFileInfo(at(link)).absolutePath()));
        // A real folder of the link's name is replaced; this matters for the update_rollback/files
        // row, whose folder the copies above created.
        if (QFileInfo::exists(at(link)))
            QVERIFY(QDir(at(link)).removeRecursively());
        // Each line's text stays inside the folder but reaches outside through a symbolic link;
        // for "A lnk" the link points at a file, for every other row at the outside folder.
        QVERIFY(QFile::link(line == "A lnk" ? elsewhere + "/victim.txt" : elsewhere, at(link)));
        const QByteArray journal = "A added.txt\n" + line + "\n";
        writeFile(at("update_rollback/journal"), journal);

        ReleaseInstaller nextRun(m_install, quick());
        QVERIFY(!nextRun.recover());
        QVERIFY2(nextRun.error().contains("Installationsjournal ist ungültig (Zeile 2") &&
                     nextRun.error().contains("ist eine Verknüpfung"),
                 qPrintable(nextRun.error()));
        QCOMPARE(filesUnder(elsewhere), outsideBefore);
        QCOMPARE(readFile(elsewhere + "/victim.txt"), QByteArray("victim"));
        QCOMPARE(readFile(elsewhere + "/victim.txt.alt"), QByteArray("set aside"));
        QVERIFY(QFileInfo(elsewhere + "/empty").isDir());
        QVERIFY(QFileInfo(at(link)).isSymLink());
        QCOMPARE(readFile(at("added.txt")), QByteArray("added by the crashed run"));
        QCOMPARE(readFile(at("update_rollback/journal")), journal);
    }

    void linkedRollbackFolderIsNeitherReadNorEmptied_data() {
        QTest::addColumn<bool>("journal");
        QTest::newRow("nothing to undo") << false;
        QTest::newRow("a journal in the linked folder") << true;
    }
    void linkedRollbackFolderIsNeitherReadNorEmptied() {
        QFETCH(bool, journal);
        const QString elsewhere = outside("elsewhere");
        writeFile(elsewhere + "/files/kept.txt", "kept");
        if (journal)
            writeFile(elsewhere + "/journal", "A added.txt\n");
        writeFile(at("added.txt"), "added");
        const QStringList outsideBefore = filesUnder(elsewhere);
        // update_rollback itself is a link, so recover() must fail without reading a journal
        // through it or emptying its files/, whether or not a journal is there.
        QVERIFY(QFile::link(elsewhere, at("update_rollback")));
        ReleaseInstaller nextRun(m_install, quick());
        QVERIFY(!nextRun.recover());
        QVERIFY2(nextRun.error().contains("ist eine Verknüpfung"), qPrintable(nextRun.error()));
        QCOMPARE(filesUnder(elsewhere), outsideBefore);
        QCOMPARE(readFile(at("added.txt")), QByteArray("added"));
    }

    void setAsideLineOfAnEarlierVersionIsUndone() {
        // Journals written before the update program's file was copied like any other: the old
        // file set aside, the new one moved in.
        writeFile(at("updater"), "new updater");
        writeFile(at("updater.alt"), "old updater");
        // An S line records a set-aside: undoing it moves updater.alt back over updater, and the
        // finished recovery removes update_rollback.
        writeFile(at("update_rollback/journal"), "S updater\n");
        QVERIFY(ReleaseInstaller(m_install, quick()).recover());
        QCOMPARE(readFile(at("updater")), QByteArray("old updater"));
        QVERIFY(!QFileInfo::exists(at("updater.alt")));
        QVERIFY(!QFileInfo::exists(at("update_rollback")));
    }

    void setAsideLineLeavesWhatIsNoFileWhereItIs() {
        // updater.alt is a folder here; the S line has no file to put back, recover() still
        // succeeds, and the folder stays untouched.
        writeFile(at("updater.alt/x"), "a folder of that name");
        writeFile(at("update_rollback/journal"), "S updater\n");
        QVERIFY(ReleaseInstaller(m_install, quick()).recover());
        QVERIFY(!QFileInfo::exists(at("updater")));
        QCOMPARE(readFile(at("updater.alt/x")), QByteArray("a folder of that name"));
    }

#ifdef Q_OS_UNIX
    void journalThatIsNoFileIsRefusedUnread() {
        // Reading a named pipe would wait for ever.
        writeFile(at("added.txt"), "added");
        QVERIFY(QDir().mkpath(at("update_rollback")));
        // A named pipe stands where the journal should be, so recover() must check the file type
        // before it opens anything.
        QVERIFY(::mkfifo(QFile::encodeName(at("update_rollback/journal")).constData(), 0644) == 0);
        ReleaseInstaller nextRun(m_install, quick());
        QVERIFY(!nextRun.recover());
        QVERIFY2(nextRun.error().contains("ist keine Datei"), qPrintable(nextRun.error()));
        QCOMPARE(readFile(at("added.txt")), QByteArray("added"));
    }
#endif

    void lineCutShortByACrashIsNotUndone() {
        // The line is written before its change: without its line end, the change never began.
        writeFile(at("main"), "half-updated");
        writeFile(at("update_rollback/files/main"), "before the crash");
        writeFile(at("res/logo.png"), "installed before");
        // The last line has no line end and is ignored, so res/logo.png keeps its content; "R
        // main" restores main from files/main, and the complete "A res/logo.png.new" line is
        // undone on a file that does not exist.
        writeFile(at("update_rollback/journal"), "R main\nA res/logo.png.new\nA res/logo.png");
        QVERIFY(ReleaseInstaller(m_install, quick()).recover());
        QCOMPARE(readFile(at("main")), QByteArray("before the crash"));
        QCOMPARE(readFile(at("res/logo.png")), QByteArray("installed before"));
        QVERIFY(!QFileInfo::exists(at("update_rollback")));
    }

    void refusedMoveIsNotRestoredAndTheNextRunProceeds_data() {
        QTest::addColumn<QString>("refused");
        // Every move onto the path is refused, the rollback's as well.
        QTest::newRow("folder without write rights") << "ro/file.txt";
        QTest::newRow("file in use") << "main";
    }
    void refusedMoveIsNotRestoredAndTheNextRunProceeds() {
        QFETCH(QString, refused);
        // Three old files and a version; the row's path is refused both while installing and while
        // rolling back.
        const QStringList kFiles{"a.txt", "main", "ro/file.txt"};
        for (const QString& file : kFiles)
            writeFile(at(file), "old " + file.toUtf8());
        writeFile(at("version.txt"), "1.0");
        const QByteArray archive = makeZip(
            {{"a.txt", "new"}, {"main", "new"}, {"ro/file.txt", "new"}, {"version.txt", "1.1"}});
        writeFile(at("master.zip"), archive);
        ReleaseInstaller installer(m_install,
                                   recording(std::make_shared<QStringList>(), {refused}));
        QVERIFY(!installer.install_update());
        QCOMPARE(installer.error(), refused + " gesperrt");
        for (const QString& file : kFiles)
            QCOMPARE(readFile(at(file)), "old " + file.toUtf8());
        // update_rollback is gone and every old file is unchanged, so the refused path was never
        // replaced and needed no restoring.
        QVERIFY(!QFileInfo::exists(at("update_rollback")));

        // Once the file is free, the next run is not held up by the earlier one.
        ReleaseInstaller nextRun(m_install, quick());
        // No pending journal holds up the next run: recover() succeeds, and install_update() with
        // nothing refused installs every file.
        QVERIFY(nextRun.recover());
        QVERIFY(nextRun.install_update());
        for (const QString& file : kFiles)
            QCOMPARE(readFile(at(file)), QByteArray("new"));
    }

    void everyCopyIsOnTheDiskBeforeTheJournalLineThatReliesOnIt() {
        writeFile(at("main"), "old program");
        writeFile(at("res/deep/a.txt"), "old a");
        writeFile(at("master.zip"), makeZip({{"main", "new program"},
                                             {"new.txt", "added"},
                                             {"res/deep/a.txt", "new a"},
                                             {"res/deep/b.txt", "added"}}));
        const QDir rollback(at("update_rollback"));
        auto syncedFiles = std::make_shared<QStringList>();
        auto syncedFolders = std::make_shared<QStringList>();
        // linesAtEachSync records how many complete lines the journal held at each of its syncs;
        // unsafe collects R lines whose backup copy, or that copy's folder, had not been synced
        // before that journal sync.
        auto linesAtEachSync = std::make_shared<QList<qsizetype>>();
        auto unsafe = std::make_shared<QStringList>();
        updater::InstallerOptions options = quick();
        options.files.syncFolder = [=](const QString& folder) {
            syncedFolders->append(QDir::cleanPath(folder));
        };
        options.files.syncFile = [=](const QString& path) {
            if (QFileInfo(path).fileName() != "journal") {
                syncedFiles->append(QDir::cleanPath(path));
                return platform::syncFileAt(path);
            }
            QList<QByteArray> lines = readFile(path).split('\n');
            // split gives one more element than there are line ends; for "R main\n" it gives "R
            // main" and "", so dropping the last leaves only complete lines, and a cut-off final
            // line drops too.
            lines.removeLast(); // the text after the last line end
            linesAtEachSync->append(lines.size());
            for (const QByteArray& line : lines) {
                if (!line.startsWith("R "))
                    continue;
                // An R line names the replaced file, percent-encoded, after its two-character
                // prefix; its copy lies under update_rollback/files/.
                const QString copy =
                    rollback.filePath("files/" + QUrl::fromPercentEncoding(line.mid(2)));
                if (!syncedFiles->contains(copy) ||
                    !syncedFolders->contains(QFileInfo(copy).absolutePath()))
                    unsafe->append(QString::fromUtf8(line));
            }
            return platform::syncFileAt(path);
        };
        QVERIFY(ReleaseInstaller(m_install, options).install_update());
        QCOMPARE(*unsafe, QStringList());
        // Each line is synced on its own.
        QCOMPARE(*linesAtEachSync, QList<qsizetype>({1, 2, 3, 4}));
        // Only the copies of the two replaced files, main and res/deep/a.txt, are synced as files.
        QCOMPARE(syncedFiles->size(), 2);
        QCOMPARE(readFile(at("res/deep/a.txt")), QByteArray("new a"));
    }

    void mainProgramStillEndingIsWaitedForWithinTenSeconds_data() {
        QTest::addColumn<int>("inUseForMs");
        QTest::addColumn<bool>("installed");
        QTest::newRow("free at once") << 0 << true;
        // 9.9 s lies just inside the installer's ten-second retry window, and 10.1 s just outside
        // it.
        QTest::newRow("ends after 9.9 s") << 9900 << true;
        QTest::newRow("still running after 10 s") << 10100 << false;
    }
    void mainProgramStillEndingIsWaitedForWithinTenSeconds() {
        QFETCH(int, inUseForMs);
        QFETCH(bool, installed);
        const std::chrono::milliseconds inUseFor{inUseForMs};
        writeFile(at("main"), "old program");
        writeFile(at("version.txt"), "1.0");
        writeFile(at("master.zip"), makeZip({{"main", "new program"}, {"version.txt", "1.1"}}));
        fixture::FakeClock time;
        updater::InstallerOptions options;
        options.retry.clock = time.clock();
        // main is refused until the fake clock reaches inUseFor; time moves only when the
        // installer sleeps, so the retries take no real time.
        options.files.rename = [&](const QString& from,
                                   const QString& to) -> std::optional<QString> {
            if (to == at("main") && time.elapsed() < inUseFor)
                return QStringLiteral("main in Benutzung");
            return platform::renameFile(from, to);
        };
        QElapsedTimer realTime;
        realTime.start();
        ReleaseInstaller installer(m_install, options);
        QCOMPARE(installer.install_update(), installed);
        // Less than two seconds of real time shows that every wait went through the fake clock.
        QVERIFY(realTime.elapsed() < 2000);
        if (installed) {
            QCOMPARE(readFile(at("main")), QByteArray("new program"));
            // Retrying ended within 300 ms of the file becoming free, which bounds the gap between
            // two attempts.
            QVERIFY(time.elapsed() >= inUseFor && time.elapsed() < inUseFor + 300ms);
        } else {
            QCOMPARE(installer.error(), QString("main in Benutzung"));
            // A refused run uses exactly the ten-second window, then gives up with the text of the
            // last refusal and leaves 1.0 installed.
            QCOMPARE(time.elapsed(), 10000ms);
            QCOMPARE(readFile(at("main")), QByteArray("old program"));
            QCOMPARE(readFile(at("version.txt")), QByteArray("1.0"));
        }
    }

    void runningUpdaterIsSetAsideAndRemovedByTheNextRun() {
        writeFile(at("updater"), "old updater");
        writeFile(at("version.txt"), "1.0");
        writeFile(at("master.zip"),
                  fixture::makeZipWithModes({{"updater", "new updater"}, {"version.txt", "1.1"}},
                                            {{"updater", 0755}, {"version.txt", 0644}}));
        updater::InstallerOptions options = quick();
        // Moves onto updater are refused while it runs, but it can be renamed away, so the
        // installer sets the old file aside as updater.alt and moves the new one in.
        options.files = fixture::programRunningFrom(at("updater"));
        QVERIFY(ReleaseInstaller(m_install, options).install_update());
        QCOMPARE(readFile(at("updater")), QByteArray("new updater"));
        // The archive's 0755 mode for updater is kept on the installed file.
        QVERIFY(QFileInfo(at("updater")).isExecutable());
        QCOMPARE(readFile(at("updater.alt")), QByteArray("old updater"));
        QCOMPARE(readFile(at("version.txt")), QByteArray("1.1"));

        // The next run (started by the new main program) removes it.
        QVERIFY(ReleaseInstaller(m_install, quick()).recover());
        // recover() with no journal still removes updater.alt, because an updater file is in its
        // place.
        QVERIFY(!QFileInfo::exists(at("updater.alt")));
        QCOMPARE(readFile(at("updater")), QByteArray("new updater"));
    }

    void setAsideUpdaterIsKeptWhileNoneIsInItsPlace() {
        // An update program started from elsewhere: the set-aside one is the only one left.
        writeFile(at("updater.alt"), "the only updater");
        // No updater file is in its place, so recover() keeps updater.alt; in the previous test an
        // updater existed and the set-aside file went.
        QVERIFY(ReleaseInstaller(m_install, quick()).recover());
        QCOMPARE(readFile(at("updater.alt")), QByteArray("the only updater"));
    }

    void runningUpdaterComesBackWhenTheInstallationIsUndone_data() {
        QTest::addColumn<bool>("crash");
        QTest::newRow("a later file fails") << false;
        QTest::newRow("a crash, undone by the next run") << true;
    }
    void runningUpdaterComesBackWhenTheInstallationIsUndone() {
        QFETCH(bool, crash);
        writeFile(at("updater"), "old updater");
        writeFile(at("version.txt"), "1.0");
        writeFile(at("master.zip"),
                  makeZip({{"updater", "new updater"}, {"version.txt", "1.1"}, {"zz/z.txt", "z"}}));
        updater::InstallerOptions options = quick();
        options.files = fixture::programRunningFrom(at("updater"));
        // The running-program rename is wrapped: only the move onto zz/z.txt is intercepted, and
        // it either throws Crash or is refused with "gesperrt".
        const auto rename = options.files.rename;
        options.files.rename = [&, rename](const QString& from, const QString& to) {
            if (to == at("zz/z.txt")) {
                if (crash)
                    throw Crash{};
                return std::optional<QString>(QStringLiteral("gesperrt"));
            }
            return rename(from, to);
        };
        ReleaseInstaller installer(m_install, options);
        if (crash) {
            QVERIFY_THROWS_EXCEPTION(Crash, installer.install_update());
            QCOMPARE(readFile(at("updater")), QByteArray("new updater"));
            QVERIFY(QFileInfo::exists(at("updater.alt")));
            // The next run is the new update program, running from its own file: that is set
            // aside to make room for the old one, and runs on from there.
            updater::InstallerOptions nextRun = quick();
            // The next run itself runs from updater, which now holds the new file: putting the old
            // file back renames the new one aside to updater.alt, so updater.alt then holds the
            // new updater.
            nextRun.files = fixture::programRunningFrom(at("updater"));
            QVERIFY(ReleaseInstaller(m_install, nextRun).recover());
            QCOMPARE(readFile(at("updater.alt")), QByteArray("new updater"));
        } else {
            QVERIFY(!installer.install_update());
            QCOMPARE(installer.error(), QString("gesperrt"));
            // The program runs on from the set-aside file.
            QCOMPARE(readFile(at("updater.alt")), QByteArray("old updater"));
        }
        // In both cases the old updater is back in its place.
        QCOMPARE(readFile(at("updater")), QByteArray("old updater"));
        // The run after it removes the set-aside file.
        QVERIFY(ReleaseInstaller(m_install, quick()).recover());
        // The plain run that followed removed updater.alt and left version 1.0, with update_temp
        // as the only folder.
        QCOMPARE(readFile(at("updater")), QByteArray("old updater"));
        QVERIFY(!QFileInfo::exists(at("updater.alt")));
        QCOMPARE(readFile(at("version.txt")), QByteArray("1.0"));
        QCOMPARE(foldersIn(m_install), QStringList({"update_temp"}));
    }
};

QTEST_GUILESS_MAIN(InstallRollbackTest)
#include "tst_install_rollback.moc"
