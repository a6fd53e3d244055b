/*
 * Exercises the release installer end to end with Qt Test. Each case writes files into a freshly
 * emptied install folder, places a generated ZIP there as master.zip, runs
 * ReleaseInstaller::install_update, and then checks the resulting files, contents, permission bits
 * and error text. The free functions that clean entry paths and classify names are checked on
 * their own through data tables, because the installer's skipping and refusing depends on them.
 * The cases cover protected names, Windows stream names, links, special files, size limits, mode
 * bits and the installer's own work folders. Most cases pass the quick options.
 */
#include "tests/updater/install_fixture.h"
#include "tests/updater/zip_fixture.h"

#include "updater/core/entry_path.h"
#include "updater/core/native_path.h"
#include "updater/core/release_installer.h"
#include "updater/core/working_files.h"

#include "platform/process_starter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using fixture::filesUnder;
using fixture::makeZip;
using fixture::readFile;
using fixture::writeFile;
using updater::ReleaseInstaller;

// A single QObject test class whose private slots Qt Test runs one by one, with init before each;
// m_base lives as long as the object, while m_install is recreated for every test.
class ReleaseInstallerTest : public QObject {
    Q_OBJECT

private:
    // Scratch folder shared by all tests and removed when the object is destroyed; the install
    // folder and the link targets in "elsewhere" lie inside it, so any write outside the install
    // folder lands where a test can see it.
    QTemporaryDir m_base;
    // Absolute path of m_base/install, set in init; every ReleaseInstaller in this class is given
    // this folder, except in worksInTheWorkingFolder.
    QString m_install;

    QString at(const QString& relative) const { return QDir(m_install).filePath(relative); }

    // Default options with the retry length set to zero milliseconds, so cases that expect a
    // refusal are not slowed down by retrying.
    static updater::InstallerOptions quick() {
        updater::InstallerOptions options;
        options.retry.length = std::chrono::milliseconds{0};
        return options;
    }

    // Places the archive at master.zip inside the install folder, where the installer reads it
    // from, then runs one install with the quick options and returns whether it succeeded.
    bool install(const fixture::ZipEntries& entries) {
        writeFile(at("master.zip"), makeZip(entries));
        return ReleaseInstaller(m_install, quick()).install_update();
    }

    // Masks the result down to the nine owner, group and other read/write/execute flags, so the
    // ReadUser-style flags that QFile::permissions also reports, which depend on who runs the
    // test, cannot spoil comparisons.
    static QFile::Permissions permissions(const QString& path) {
        return QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    }

private slots:
    // Qt Test calls init before every test function; removeRecursively clears whatever the
    // previous test left, and mkpath recreates the empty folder.
    void init() {
        // The install folder lies inside a scratch folder, so escapes to its parent show.
        m_install = m_base.filePath(QStringLiteral("install"));
        QDir(m_install).removeRecursively();
        QVERIFY(QDir().mkpath(m_install));
    }

    // Pairs a raw archive entry name with the relative path safeEntryPath must return: parent
    // steps are dropped rather than applied, roots, drive prefixes and leading separators are cut
    // off, and backslashes count as separators.
    void safeEntryPaths_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "res/img/logo.png"
                               << "res/img/logo.png";
        QTest::newRow("parent step") << "../x"
                                     << "x";
        // Traced: "a/../../b" keeps a and b and drops both ".." steps, so the result is "a/b", not
        // a path above the start.
        QTest::newRow("parent inside") << "a/../../b"
                                       << "a/b";
        QTest::newRow("absolute") << "/abs/x"
                                  << "abs/x";
        QTest::newRow("drive and backslashes") << "C:\\x"
                                               << "x";
        QTest::newRow("drive relative") << "c:x"
                                        << "x";
        // After the leading backslashes are dropped, the server and share names stay as ordinary
        // folders.
        QTest::newRow("UNC") << "\\\\server\\share\\x"
                             << "server/share/x";
        QTest::newRow("dot steps") << "./a/./b"
                                   << "a/b";
        // When only parent steps remain, the result is an empty string, not ".".
        QTest::newRow("nothing left") << "../"
                                      << "";
    }
    void safeEntryPaths() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(updater::safeEntryPath(name), path);
    }

    // Each row takes a path and a rule set and gives the expected answers of the four classifiers.
    // Under Windows rules, names are compared without regard to case and after trailing dots and
    // spaces are removed, and a colon marks a stream. Posix rules compare names exactly.
    void nameRules_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<bool>("protectedName"); // of the path's last step
        QTest::addColumn<bool>("stream");
        QTest::addColumn<bool>("working");
        QTest::addColumn<bool>("contained"); // acceptable as a journal path
        // path, Windows rules, protected, stream, working, contained
        QTest::newRow("config.ini") << "config.ini" << false << true << false << false << true;
        QTest::newRow("config.ini (Windows)")
            << "config.ini" << true << true << false << false << true;
        // Under Posix rules, "Config.INI" is a different name from config.ini and is therefore not
        // protected; under Windows rules, the next row says it is.
        QTest::newRow("other case") << "res/Config.INI" << false << false << false << false << true;
        QTest::newRow("other case (Windows)")
            << "res/Config.INI" << true << true << false << false << true;
        QTest::newRow("trailing dot") << "config.ini." << false << false << false << false << true;
        QTest::newRow("trailing dot (Windows)")
            << "config.ini." << true << true << false << false << true;
        QTest::newRow("trailing space (Windows)")
            << "sub/token.txt " << true << true << false << false << true;
        // Under Windows rules, the whole trailing run ". . " is dropped, leaving token.txt.
        QTest::newRow("trailing dots and spaces (Windows)")
            << "token.txt. . " << true << true << false << false << true;
        QTest::newRow("longer name (Windows)")
            << "config.ini.bak" << true << false << false << false << true;
        QTest::newRow("leading dot (Windows)")
            << ".config.ini" << true << false << false << false << true;
        QTest::newRow("data stream")
            << "config.ini::$DATA" << false << false << false << false << true;
        // A stream name counts as a stream only under Windows rules, and a stream path is never
        // accepted as a journal path.
        QTest::newRow("data stream (Windows)")
            << "config.ini::$DATA" << true << false << true << false << false;
        QTest::newRow("named stream (Windows)")
            << "token.txt:x" << true << false << true << false << false;
        QTest::newRow("folder stream (Windows)") << "update_rollback::$INDEX_ALLOCATION/journal"
                                                 << true << false << true << false << false;
        // The rollback folder and the work folder count as working paths, and so does any
        // update_temp.extract- staging folder; on Posix, "update_rollback." is a different name
        // and does not count.
        QTest::newRow("rollback folder")
            << "update_rollback/journal" << false << false << false << true << true;
        QTest::newRow("rollback folder, trailing dot")
            << "update_rollback./journal" << false << false << false << false << true;
        QTest::newRow("rollback folder, trailing dot (Windows)")
            << "update_rollback./journal" << true << false << false << true << true;
        QTest::newRow("work folder, other case")
            << "Update_Temp/main" << false << false << false << false << true;
        QTest::newRow("work folder, other case (Windows)")
            << "Update_Temp/main" << true << false << false << true << true;
        QTest::newRow("staging folder")
            << "update_temp.extract-AbC123/main" << false << false << false << true << true;
    }
    // The rule set is chosen per row, so one table checks both rule sets against the same path.
    void nameRules() {
        QFETCH(QString, path);
        QFETCH(bool, windows);
        QFETCH(bool, protectedName);
        QFETCH(bool, stream);
        QFETCH(bool, working);
        QFETCH(bool, contained);
        const auto rules = windows ? updater::NameRules::Windows : updater::NameRules::Posix;
        // section('/', -1) passes only the last step, for example "Config.INI" from
        // "res/Config.INI", because protection depends on the file name alone.
        QCOMPARE(updater::isProtectedName(path.section('/', -1), rules), protectedName);
        QCOMPARE(updater::namesStream(path, rules), stream);
        QCOMPARE(updater::isWorkingPath(path, rules), working);
        QCOMPARE(updater::isContainedPath(path, rules), contained);
    }

    // With Windows rules, "config.ini." and "sub/Token.TXT " match protected names once case and
    // trailing dots and spaces are ignored, so only main is installed; the filter hides
    // update_temp, where skipped entries remain.
    void protectedNamesAsWindowsReadsThemAreNotInstalled() {
        writeFile(at("main"), "old program");
        writeFile(at("master.zip"), makeZip({{"config.ini.", "release"},
                                             {"sub/Token.TXT ", "release"},
                                             {"main", "new program"}}));
        updater::InstallerOptions options = quick();
        options.names = updater::NameRules::Windows;
        QVERIFY(ReleaseInstaller(m_install, options).install_update());
        QCOMPARE(filesUnder(m_install).filter(QRegularExpression("^(?!update_temp/)")),
                 QStringList({"main"}));
    }

    // Under Windows rules, an entry that names a data stream of config.ini fails the whole install
    // before anything is written: main keeps its old content, and no file is added beside the
    // three that were already there.
    void entryNamingADataStreamIsRefusedBeforeWriting() {
        writeFile(at("main"), "old program");
        writeFile(at("config.ini"), "[API]");
        writeFile(at("master.zip"),
                  makeZip({{"main", "new program"}, {"config.ini::$DATA", "[API]\r\nurl = x"}}));
        updater::InstallerOptions options = quick();
        options.names = updater::NameRules::Windows;
        ReleaseInstaller installer(m_install, options);
        QVERIFY(!installer.install_update());
        QVERIFY2(installer.error().contains("config.ini::$DATA nennt einen Datenstrom"),
                 qPrintable(installer.error()));
        QCOMPARE(filesUnder(m_install), QStringList({"config.ini", "main", "master.zip"}));
        QCOMPARE(readFile(at("main")), QByteArray("old program"));
    }

    // get_md5 returns a lowercase hex digest wrapped in an optional. The two expected values are
    // the standard MD5 digests of "abc" and of empty input. An empty file still gets a digest,
    // while a missing file gives std::nullopt.
    void md5() {
        writeFile(at("abc"), "abc");
        QCOMPARE(ReleaseInstaller::get_md5(at("abc")), QString("900150983cd24fb0d6963f7d28e17f72"));
        writeFile(at("empty"), "");
        QCOMPARE(ReleaseInstaller::get_md5(at("empty")),
                 QString("d41d8cd98f00b204e9800998ecf8427e"));
        QCOMPARE(ReleaseInstaller::get_md5(at("missing")), std::nullopt);
    }

    // Both existing files are backdated by 30 days so that a rewrite would show as a newer
    // modification time; same.txt keeping its old time shows that an entry with equal content is
    // not written again.
    void installsNewAndChangedFilesAndKeepsEqualOnes() {
        const QDateTime old = QDateTime::currentDateTime().addDays(-30);
        writeFile(at("same.txt"), "unchanged");
        fixture::setModified(at("same.txt"), old);
        writeFile(at("main"), "old program");
        fixture::setModified(at("main"), old);

        QVERIFY(install({{"same.txt", "unchanged"},
                         {"main", "new program"},
                         {"res/new/a.png", "png"},
                         {"empty/folder/", {}}}));

        QCOMPARE(fixture::modified(at("same.txt")), old);
        QCOMPARE(readFile(at("main")), QByteArray("new program"));
        QCOMPARE(readFile(at("res/new/a.png")), QByteArray("png"));
        // Only files are installed; the download's leftovers are gone, the folders stay.
        QVERIFY(!QFileInfo::exists(at("empty/folder")));
        QVERIFY(!QFileInfo::exists(at("master.zip")));
        // Installed files are moved out of update_temp, but the folders they came through stay
        // there, empty.
        QVERIFY(QFileInfo(at("update_temp/res/new")).isDir());
        QCOMPARE(filesUnder(at("update_temp")), QStringList());
        QCOMPARE(filesUnder(m_install), QStringList({"main", "res/new/a.png", "same.txt"}));
    }

    // Passes "." as the install folder and uses the constructor without options, so the default
    // options and a relative folder are both covered.
    void worksInTheWorkingFolder() {
        // The update program addresses the install folder as ".".
        writeFile(at("master.zip"), makeZip({{"version.txt", "1.4.1"}, {"res/a.txt", "a"}}));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_install));
        const bool installed = ReleaseInstaller(QStringLiteral(".")).install_update();
        // The previous working directory is restored before the result is checked, so a failed
        // install does not leave later tests running inside the install folder.
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(installed);
        QCOMPARE(filesUnder(m_install), QStringList({"res/a.txt", "version.txt"}));
    }

    // config.ini and token.txt are protected at any depth: a release copy is neither installed nor
    // allowed to overwrite the user's copy, even where no file exists yet, as with sub/config.ini.
    // Skipped entries remain in update_temp.
    void protectedFilesAreNeitherInstalledNorRemoved() {
        writeFile(at("config.ini"), "[API]\r\nurl = mine\r\n");
        writeFile(at("data/token.txt"), "kept");
        writeFile(at("datenbank.csv"), "UUID;Anrede\r\n");

        QVERIFY(install({{"config.ini", "[API]\r\nurl = release\r\n"},
                         {"sub/config.ini", "release"},
                         {"token.txt", "release token"},
                         {"version.txt", "1.4.1"}}));

        QCOMPARE(readFile(at("config.ini")), QByteArray("[API]\r\nurl = mine\r\n"));
        QCOMPARE(readFile(at("data/token.txt")), QByteArray("kept"));
        QVERIFY(!QFileInfo::exists(at("sub/config.ini")));
        QVERIFY(!QFileInfo::exists(at("token.txt")));
        // Files that the release does not contain stay.
        QCOMPARE(readFile(at("datenbank.csv")), QByteArray("UUID;Anrede\r\n"));
        QCOMPARE(filesUnder(at("update_temp")),
                 QStringList({"config.ini", "sub/config.ini", "token.txt"}));
    }

    // A release whose entries all share one top-level folder is not unwrapped: the file goes under
    // that folder's name, and the root main keeps its content.
    void singleTopLevelFolderBecomesSubfolder() {
        writeFile(at("main"), "installed");
        QVERIFY(install({{"zalvo_dashboard_release/main", "wrapped"}}));
        QCOMPARE(readFile(at("main")), QByteArray("installed"));
        QCOMPARE(readFile(at("zalvo_dashboard_release/main")), QByteArray("wrapped"));
    }

    // The same name forms as in the safeEntryPaths table end up inside the install folder; listing
    // the scratch folder shows that nothing landed beside it.
    void entriesCannotLeaveTheInstallFolder() {
        QVERIFY(install({{"../up.txt", "1"}, {"/abs/x.txt", "2"}, {"C:\\drive.txt", "3"}}));
        QCOMPARE(filesUnder(m_base.path()),
                 QStringList({"install/abs/x.txt", "install/drive.txt", "install/up.txt"}));
    }

    // A zero-byte download and an HTML body are both refused with a non-empty error; master.zip is
    // left in place and nothing else is created.
    void emptyOrForeignDownloadIsRefused_data() {
        QTest::addColumn<QByteArray>("download");
        QTest::newRow("0 bytes") << QByteArray();
        QTest::newRow("error page") << QByteArray("<html>404 Not Found</html>");
    }
    void emptyOrForeignDownloadIsRefused() {
        QFETCH(QByteArray, download);
        writeFile(at("main"), "installed");
        writeFile(at("master.zip"), download);
        ReleaseInstaller installer(m_install);
        QVERIFY(!installer.install_update());
        QVERIFY(!installer.error().isEmpty());
        QCOMPARE(filesUnder(m_install), QStringList({"main", "master.zip"}));
    }

    // The second entry's text must be findable in the archive bytes, which the check on data
    // confirms. Because the first entry is intact, this test shows that nothing is installed until
    // every entry has been read successfully.
    void damagedEntryInstallsNothing() {
        writeFile(at("main"), "installed");
        QByteArray archive =
            makeZip({{"main", "new program"}, {"res/b.txt", "second entry's content"}}, true);
        const qsizetype data = archive.indexOf("second entry's content");
        QVERIFY(data > 0);
        archive[data] = 'S'; // the CRC check fails only when this entry is read
        writeFile(at("master.zip"), archive);

        QVERIFY(!ReleaseInstaller(m_install).install_update());
        QCOMPARE(readFile(at("main")), QByteArray("installed"));
        QCOMPARE(filesUnder(m_install), QStringList({"main", "master.zip"}));
        // No extraction folder is left behind.
        QCOMPARE(QDir(m_install).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    // Files left in update_temp by an earlier run are cleared rather than installed, so only this
    // release's entries are installed; the protected config.ini leftover is the only file that
    // stays.
    void staleFilesOfAnEarlierRunAreNotInstalled() {
        writeFile(at("update_temp/old_release_only.dll"), "stale");
        writeFile(at("update_temp/config.ini"), "kept leftover");
        QVERIFY(install({{"main", "new"}}));
        QVERIFY(!QFileInfo::exists(at("old_release_only.dll")));
        QCOMPARE(filesUnder(at("update_temp")), QStringList({"config.ini"}));
    }

    // The two half-extracted staging folders must be gone after the install; the link named like a
    // staging folder is made to a folder outside the install folder, and that folder's file must
    // survive.
    void stagingFoldersOfKilledRunsAreRemovedAtTheNextStart() {
        // A run killed while extracting leaves its staging folder beside update_temp.
        writeFile(at("update_temp.extract-Ab12Cd/main"), "half extracted");
        writeFile(at("update_temp.extract-Ef34Gh/res/x.png"), "half extracted");
        // A link of that name is removed as a link: what it points to stays.
        QTemporaryDir elsewhere;
        writeFile(elsewhere.filePath("keep.txt"), "keep");
        QVERIFY(QFile::link(elsewhere.path(), at("update_temp.extract-link")));
        QVERIFY(install({{"main", "new"}}));
        // QDir::System is included so the listing also shows links, even ones whose target is
        // gone.
        QCOMPARE(QDir(m_install).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList({"main", "update_temp", "update_temp.extract-link"}));
        QCOMPARE(readFile(elsewhere.filePath("keep.txt")), QByteArray("keep"));
    }

    // Entries under update_rollback and update_temp, in a staging folder, or named updater.alt are
    // never installed, at any level, and none of those paths is created; version.txt shows that
    // the rest of the release is still installed.
    void entryOfTheUpdatersOwnFoldersIsNeverInstalled() {
        writeFile(at("version.txt"), "1.0");
        QVERIFY(install({{"update_rollback/journal", "A ../victim.txt\nR ../other.txt\n"},
                         {"update_rollback/files/other.txt", "overwritten"},
                         {"update_temp/nested.txt", "n"},
                         {"update_temp.extract-XYZ/main", "m"},
                         {"updater.alt", "not the set-aside program"},
                         {"version.txt", "1.1"}}));
        // A folder in the set-aside program's place would stop every later update from setting
        // it aside.
        QVERIFY(install({{"updater.alt/x", "x"}, {"version.txt", "1.2"}}));
        // The filter hides update_temp, where skipped entries may remain, so only files outside it
        // are compared.
        QCOMPARE(filesUnder(m_install).filter(QRegularExpression("^(?!update_temp/)")),
                 QStringList({"version.txt"}));
        QVERIFY(!QFileInfo::exists(at("update_rollback")));
        QVERIFY(!QFileInfo::exists(at("update_temp.extract-XYZ")));
        QVERIFY(!QFileInfo::exists(at("updater.alt")));
    }

#ifdef Q_OS_UNIX
    // A named pipe stands where the release has lib.so. The installer must refuse with a "keine
    // gewöhnliche Datei" error without reading the pipe, and version.txt keeps 1.0, so nothing is
    // installed.
    void installedPathThatIsNoFileIsRefusedUnread() {
        // Reading a named pipe to compare it would wait for ever.
        writeFile(at("version.txt"), "1.0");
        QVERIFY(::mkfifo(QFile::encodeName(at("lib.so")).constData(), 0644) == 0);
        writeFile(at("master.zip"), makeZip({{"lib.so", "new"}, {"version.txt", "1.1"}}));
        ReleaseInstaller installer(m_install, quick());
        QVERIFY(!installer.install_update());
        QVERIFY2(installer.error().contains("keine gewöhnliche Datei"),
                 qPrintable(installer.error()));
        QCOMPARE(readFile(at("version.txt")), QByteArray("1.0"));
    }
#endif

    // Each row makes a link inside the install folder that points outside it, and adds a release
    // entry whose install would lead through that link. The link can sit on the work folder,
    // inside it, on the rollback folder, on a folder of the release, or on a file.
    void installationNeverLeadsThroughALink_data() {
        QTest::addColumn<QString>("link"); // in the install folder, to the outside folder
        QTest::addColumn<QString>("entry");
        QTest::newRow("release file in a linked folder") << "res"
                                                         << "res/victim.txt";
        QTest::newRow("release file in place of a link") << "victim.txt"
                                                         << "victim.txt";
        QTest::newRow("linked work folder") << "update_temp"
                                            << "main";
        QTest::newRow("linked folder in the work folder") << "update_temp/res"
                                                          << "res/victim.txt";
        QTest::newRow("linked rollback folder") << "update_rollback"
                                                << "main";
    }
    void installationNeverLeadsThroughALink() {
        QFETCH(QString, link);
        QFETCH(QString, entry);
        // elsewhere lies beside the install folder, so init does not clear it; it is removed and
        // rebuilt for each row.
        const QString elsewhere = m_base.filePath("elsewhere");
        QDir(elsewhere).removeRecursively();
        writeFile(elsewhere + "/victim.txt", "victim");
        writeFile(elsewhere + "/res/victim.txt", "victim");
        writeFile(at("main"), "old program");
        writeFile(at("version.txt"), "1.0");
        // Creates the link's parent folder first, which the update_temp/res row needs.
        QVERIFY(QDir().mkpath(QFileInfo(at(link)).absolutePath()));
        // Only the victim.txt row links to a file; all other rows link to the outside folder.
        QVERIFY(
            QFile::link(link == "victim.txt" ? elsewhere + "/victim.txt" : elsewhere, at(link)));
        writeFile(at("master.zip"),
                  makeZip({{"main", "new program"}, {entry, "release"}, {"version.txt", "1.1"}}));

        ReleaseInstaller installer(m_install, quick());
        QVERIFY(!installer.install_update());
        // The error names the link by its native path, for example with backslashes on Windows,
        // followed by the German "is a link" text.
        QVERIFY2(installer.error().contains(QDir::toNativeSeparators(at(link)) +
                                            " ist eine Verknüpfung"),
                 qPrintable(installer.error()));
        // Nothing outside is added or overwritten, the link itself is still a link, and both
        // installed files keep their old content.
        QCOMPARE(filesUnder(elsewhere), QStringList({"res/victim.txt", "victim.txt"}));
        QCOMPARE(readFile(elsewhere + "/victim.txt"), QByteArray("victim"));
        QCOMPARE(readFile(elsewhere + "/res/victim.txt"), QByteArray("victim"));
        QVERIFY(QFileInfo(at(link)).isSymLink());
        QCOMPARE(readFile(at("main")), QByteArray("old program"));
        QCOMPARE(readFile(at("version.txt")), QByteArray("1.0"));
    }

    // Unix mode values whose type bits mark a symbolic link, a named pipe, a character device, a
    // block device and a socket; the fixture stores them as the mode of the entry main.
    void entryThatIsNeitherFileNorFolderIsRefusedBeforeWriting_data() {
        QTest::addColumn<unsigned>("mode");
        QTest::newRow("symbolic link") << 0120777u;
        QTest::newRow("named pipe") << 0010644u;
        QTest::newRow("character device") << 0020644u;
        QTest::newRow("block device") << 0060644u;
        QTest::newRow("socket") << 0140755u;
    }
    // For the symbolic-link row, main's content "/bin/sh" would be the link target. A refusal with
    // the German "neither a file nor a folder" text must leave no folder, not even res from the
    // earlier entry.
    void entryThatIsNeitherFileNorFolderIsRefusedBeforeWriting() {
        QFETCH(unsigned, mode);
        writeFile(at("main"), "old program");
        writeFile(at("version.txt"), "1.0");
        // The odd entry comes last: the entries before it must not have been written either.
        writeFile(at("master.zip"),
                  fixture::makeZipWithModes(
                      {{"version.txt", "1.1"}, {"res/a.txt", "a"}, {"main", "/bin/sh"}},
                      {{"version.txt", 0644}, {"res/a.txt", 0644}, {"main", mode}}));
        ReleaseInstaller installer(m_install, quick());
        QVERIFY(!installer.install_update());
        QVERIFY2(installer.error().contains("weder eine Datei noch ein Ordner"),
                 qPrintable(installer.error()));
        QCOMPARE(readFile(at("main")), QByteArray("old program"));
        QCOMPARE(filesUnder(m_install), QStringList({"main", "master.zip", "version.txt"}));
        QCOMPARE(QDir(m_install).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    // Each row gives the entry's mode, the mode of the file it replaces, and the expected result.
    // Set-ID bits and group/other write are dropped, owner read is added, and the entry's bits win
    // over the replaced file's bits. Traced: 04777 gives 0755, 0200 gives 0600, and a regular-file
    // mode with no permission bits gives 0400.
    void installedModeKeepsReadAndExecuteAndOnlyTheOwnersWrite_data() {
        QTest::addColumn<unsigned>("entryMode");
        QTest::addColumn<int>("replacedMode");  // -1: a new file
        QTest::addColumn<int>("installedMode"); // -1: the mode a new file is created with
        QTest::newRow("set-user-ID, all may write") << 04777u << -1 << 0755;
        QTest::newRow("group and others may write") << 0666u << -1 << 0644;
        QTest::newRow("set-group-ID, group may write") << 02775u << -1 << 0755;
        QTest::newRow("owner only") << 0700u << -1 << 0700;
        QTest::newRow("read only") << 0444u << 0755 << 0444;
        // The next update must read what this one installed: the owner keeps reading.
        QTest::newRow("owner may only write") << 0200u << 0755 << 0600;
        QTest::newRow("mode 000") << 0100000u << 0750 << 0400;
        // An entry without mode bits keeps the replaced file's mode or, for a new file, the mode a
        // freshly created file gets.
        QTest::newRow("made on Windows, replacing") << 0u << 0750 << 0750;
        QTest::newRow("made on Windows, new") << 0u << -1 << -1;
        QTest::newRow("made on Unix, mode field empty, replacing")
            << fixture::kUnixWithoutMode << 0750 << 0750;
        QTest::newRow("made on Unix, mode field empty, new")
            << fixture::kUnixWithoutMode << -1 << -1;
    }
    void installedModeKeepsReadAndExecuteAndOnlyTheOwnersWrite() {
        QFETCH(unsigned, entryMode);
        QFETCH(int, replacedMode);
        QFETCH(int, installedMode);
        // Reads the mode through std::filesystem::status, masked to 07777 so that set-ID bits
        // would show; -1 means the status could not be read.
        const auto modeOf = [](const QString& path) {
            std::error_code code;
            const auto status = std::filesystem::status(updater::nativePath(path), code);
            return code ? -1 : int(static_cast<unsigned>(status.permissions()) & 07777u);
        };
        if (replacedMode >= 0) {
            writeFile(at("tool"), "old");
            std::filesystem::permissions(updater::nativePath(at("tool")),
                                         static_cast<std::filesystem::perms>(replacedMode));
        }
        // For new files, the expected mode is measured by creating a file, so the check matches
        // whatever umask the test runs under.
        if (installedMode < 0) {
            writeFile(at("created"), "");
            installedMode = modeOf(at("created"));
        }
        writeFile(at("master.zip"),
                  fixture::makeZipWithModes({{"tool", "#!/bin/sh\n"}}, {{"tool", entryMode}}));
        QVERIFY(ReleaseInstaller(m_install, quick()).install_update());
        QCOMPARE(readFile(at("tool")), QByteArray("#!/bin/sh\n"));
        QCOMPARE(modeOf(at("tool")), installedMode);
    }

    // inTheWay is an existing file and entry is a release path that collides with it:
    // res/img/logo.png makes res a folder where the release has a file res, and lib is a file
    // where the release needs a folder lib.
    void fileThatCannotBeReplacedIsFoundBeforeAnyMove_data() {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<QString>("entry");
        // The release has a file where the install folder has a folder, and the other way round.
        QTest::newRow("folder where a file goes") << "res/img/logo.png"
                                                  << "res";
        QTest::newRow("file where a folder goes") << "lib"
                                                  << "lib/x.so";
    }
    // recordingMoves collects every move made through options.files; an empty list shows the
    // collision is found before any file is moved, even though a.txt comes before it in the
    // archive.
    void fileThatCannotBeReplacedIsFoundBeforeAnyMove() {
        QFETCH(QString, inTheWay);
        QFETCH(QString, entry);
        writeFile(at(inTheWay), "installed");
        writeFile(at("version.txt"), "1.0");
        writeFile(at("master.zip"),
                  makeZip({{"a.txt", "new"}, {entry, "release"}, {"version.txt", "1.1"}}));
        auto moved = std::make_shared<QStringList>();
        updater::InstallerOptions options = quick();
        options.files = fixture::recordingMoves(m_install, moved);
        ReleaseInstaller installer(m_install, options);
        QVERIFY(!installer.install_update());
        // The error names the colliding top-level path, for example install/res or install/lib.
        QVERIFY2(installer.error().contains(at(entry.section('/', 0, 0))),
                 qPrintable(installer.error()));
        QCOMPARE(*moved, QStringList());
        QStringList expected{inTheWay, "master.zip", "version.txt"};
        expected.sort();
        QCOMPARE(filesUnder(m_install).filter(QRegularExpression("^(?!update_temp/)")), expected);
        QCOMPARE(readFile(at("version.txt")), QByteArray("1.0"));
        // The leftovers stay for the next run.
        QVERIFY(QFileInfo::exists(at("update_temp/a.txt")));
    }

    // main starts with owner read and write only; after the install it has exactly the entry's
    // 0755 bits, and tool has the entry's 0750 bits.
    void installedProgramsStayRunnable() {
        // The release's main program is a real executable; after the update it starts.
        writeFile(at("main"), "old");
        QVERIFY(QFile::setPermissions(at("main"), QFile::ReadOwner | QFile::WriteOwner));
        const QByteArray script = "#!/bin/sh\necho ran > ran.txt\n";
        writeFile(at("master.zip"),
                  fixture::makeZipWithModes({{"main", script}, {"tool", "#!/bin/sh\n"}},
                                            {{"main", 0755}, {"tool", 0750}}));
        QVERIFY(ReleaseInstaller(m_install, quick()).install_update());
        QCOMPARE(permissions(at("main")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther);
        QCOMPARE(permissions(at("tool")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup);
#ifndef Q_OS_WIN
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_install));
        // The script writes ran.txt in its working directory, so the install folder is made
        // current while the program starts and is restored before the result is checked. QTRY
        // polls up to 5000 ms because the script runs in its own process.
        const bool started = platform::startProgram("main");
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(started);
        QTRY_COMPARE_WITH_TIMEOUT(readFile(at("ran.txt")), QByteArray("ran\n"), 5000);
#endif
    }

    // Entries stored with mode 0: main keeps the executable bits of the file it replaces, while
    // the new readme.txt gets no owner execute bit.
    void entryWithoutUnixBitsKeepsTheReplacedFilesBits() {
        writeFile(at("main"), "old");
        const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
        QVERIFY(QFile::setPermissions(at("main"), executable));
        writeFile(at("master.zip"),
                  fixture::makeZipWithModes({{"main", "new"}, {"readme.txt", "r"}},
                                            {{"main", 0}, {"readme.txt", 0}}));
        QVERIFY(ReleaseInstaller(m_install, quick()).install_update());
        QCOMPARE(readFile(at("main")), QByteArray("new"));
        QCOMPARE(permissions(at("main")), executable);
        QVERIFY(!(permissions(at("readme.txt")) & QFile::ExeOwner));
    }

    // The two entries total 200 bytes, so a limit of 199 fails the check; each row makes one of
    // the two checks the failing one and sets the other to 2^40.
    void archiveOverTheLimitsIsRefusedBeforeWriting_data() {
        QTest::addColumn<qint64>("maxTotal");
        QTest::addColumn<qint64>("free");
        QTest::newRow("over the allowed total") << qint64(199) << (qint64(1) << 40);
        QTest::newRow("over the free space") << (qint64(1) << 40) << qint64(199);
    }
    void archiveOverTheLimitsIsRefusedBeforeWriting() {
        QFETCH(qint64, maxTotal);
        QFETCH(qint64, free);
        writeFile(at("master.zip"),
                  makeZip({{"a", QByteArray(100, 'a')}, {"b", QByteArray(100, 'b')}}));
        updater::InstallerOptions options = quick();
        options.limits.maxTotal = maxTotal;
        // freeBytes replaces the free-space query, so the test does not depend on the disk it runs
        // on.
        options.limits.freeBytes = [free](const QString&) { return free; };
        ReleaseInstaller installer(m_install, options);
        QVERIFY(!installer.install_update());
        // The error text starts with the uncompressed total of 200 bytes, and nothing but
        // master.zip exists afterwards.
        QVERIFY2(installer.error().startsWith("Das Archiv ist zu groß: 200 Bytes"),
                 qPrintable(installer.error()));
        QCOMPARE(filesUnder(m_install), QStringList({"master.zip"}));
    }

    void defaultLimitIsTwoGibibytes() {
        // 2 × 1024 × 1024 × 1024 = 2147483648 bytes.
        QCOMPARE(updater::ExtractionLimits().maxTotal, qint64(2) * 1024 * 1024 * 1024);
    }

    void entryLargerThanDeclaredIsStoppedAtItsSize() {
        // 1 MB of zeros that the archive declares as 1000 bytes (local and central header alike).
        QByteArray archive = makeZip({{"big", QByteArray(1000000, '\0')}});
        // Writes 1000 little-endian into the 4-byte field at offset bytes after the first
        // signature found: byte i holds bits 8i to 8i+7, so 1000 = 0x3E8 gives E8, 03, 00, 00.
        const auto patch = [&](const QByteArray& signature, int offset) {
            const qsizetype at = archive.indexOf(signature);
            QVERIFY(at >= 0);
            const quint32 declared = 1000;
            for (int i = 0; i < 4; ++i)
                archive[at + offset + i] = char((declared >> (8 * i)) & 0xff);
        };
        // In the ZIP format, the uncompressed size lies at offset 22 of the local file header and
        // at offset 24 of the central directory header.
        patch(QByteArray("PK\x03\x04", 4), 22);
        patch(QByteArray("PK\x01\x02", 4), 24);
        writeFile(at("master.zip"), archive);
        ReleaseInstaller installer(m_install, quick());
        QVERIFY(!installer.install_update());
        // Extraction must stop once the data exceeds the declared size and report it, so no
        // million-byte file is left anywhere.
        QVERIFY2(installer.error().endsWith("ist größer als im Archiv angegeben"),
                 qPrintable(installer.error()));
        QCOMPARE(filesUnder(m_install), QStringList({"master.zip"}));
    }

    // Four archives that leave nothing to install: one without entries (4 signature bytes plus 18
    // zero bytes), one with folders only, one with protected files only, and one with only the
    // installer's own folders.
    void archiveThatInstallsNothingIsAFailure_data() {
        QTest::addColumn<QByteArray>("archive");
        // The end-of-central-directory record alone: a valid ZIP without entries.
        QTest::newRow("no entries") << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
        QTest::newRow("folders only") << makeZip({{"res/", {}}, {"res/img/", {}}});
        QTest::newRow("protected files only")
            << makeZip({{"config.ini", "[API]"}, {"sub/token.txt", "t"}});
        QTest::newRow("the update program's bookkeeping only")
            << makeZip({{"update_rollback/journal", "A main\n"}, {"update_temp/x", "x"}});
    }
    // Each archive is a failure with the same message; version.txt keeps 1.0, and master.zip stays
    // in place.
    void archiveThatInstallsNothingIsAFailure() {
        QFETCH(QByteArray, archive);
        writeFile(at("version.txt"), "1.0");
        writeFile(at("master.zip"), archive);
        ReleaseInstaller installer(m_install, quick());
        QVERIFY(!installer.install_update());
        QCOMPARE(installer.error(), QString("Das Archiv enthält keine Datei zum Installieren."));
        QCOMPARE(readFile(at("version.txt")), QByteArray("1.0"));
        QVERIFY(QFileInfo::exists(at("master.zip")));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI; the moc include is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(ReleaseInstallerTest)
#include "tst_release_installer.moc"
