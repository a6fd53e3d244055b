#include "tests/updater/zip_fixture.h"

#include "updater/core/entry_path.h"
#include "updater/core/release_installer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using fixture::files_under;
using fixture::make_zip;
using fixture::read_file;
using fixture::write_file;
using updater::ReleaseInstaller;

class ReleaseInstallerTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir base_;
    QString install_;

    QString at(const QString& relative) const { return QDir(install_).filePath(relative); }

    bool install(const fixture::ZipEntries& entries) {
        write_file(at("master.zip"), make_zip(entries));
        return ReleaseInstaller(install_, {1, std::chrono::milliseconds{0}}).install_update();
    }

private slots:
    void init() {
        // The install folder lies inside a scratch folder, so escapes to its parent show.
        install_ = base_.filePath(QStringLiteral("install"));
        QDir(install_).removeRecursively();
        QVERIFY(QDir().mkpath(install_));
    }

    void safeEntryPaths_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "res/img/logo.png"
                               << "res/img/logo.png";
        QTest::newRow("parent step") << "../x"
                                     << "x";
        QTest::newRow("parent inside") << "a/../../b"
                                       << "a/b";
        QTest::newRow("absolute") << "/abs/x"
                                  << "abs/x";
        QTest::newRow("drive and backslashes") << "C:\\x"
                                               << "x";
        QTest::newRow("drive relative") << "c:x"
                                        << "x";
        QTest::newRow("UNC") << "\\\\server\\share\\x"
                             << "server/share/x";
        QTest::newRow("dot steps") << "./a/./b"
                                   << "a/b";
        QTest::newRow("nothing left") << "../"
                                      << "";
    }
    void safeEntryPaths() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(updater::safe_entry_path(name), path);
    }

    void md5() {
        write_file(at("abc"), "abc");
        QCOMPARE(ReleaseInstaller::get_md5(at("abc")), QString("900150983cd24fb0d6963f7d28e17f72"));
        write_file(at("empty"), "");
        QCOMPARE(ReleaseInstaller::get_md5(at("empty")),
                 QString("d41d8cd98f00b204e9800998ecf8427e"));
        QCOMPARE(ReleaseInstaller::get_md5(at("missing")), std::nullopt);
    }

    void installsNewAndChangedFilesAndKeepsEqualOnes() {
        const QDateTime old = QDateTime::currentDateTime().addDays(-30);
        write_file(at("same.txt"), "unchanged");
        fixture::set_modified(at("same.txt"), old);
        write_file(at("main"), "old program");
        fixture::set_modified(at("main"), old);

        QVERIFY(install({{"same.txt", "unchanged"},
                         {"main", "new program"},
                         {"res/new/a.png", "png"},
                         {"empty/folder/", {}}}));

        QCOMPARE(fixture::modified(at("same.txt")), old);
        QCOMPARE(read_file(at("main")), QByteArray("new program"));
        QCOMPARE(read_file(at("res/new/a.png")), QByteArray("png"));
        // Only files are installed; the download's leftovers are gone, the folders stay.
        QVERIFY(!QFileInfo::exists(at("empty/folder")));
        QVERIFY(!QFileInfo::exists(at("master.zip")));
        QVERIFY(QFileInfo(at("update_temp/res/new")).isDir());
        QCOMPARE(files_under(at("update_temp")), QStringList());
        QCOMPARE(files_under(install_), QStringList({"main", "res/new/a.png", "same.txt"}));
    }

    void worksInTheWorkingFolder() {
        // The update program addresses the install folder as ".".
        write_file(at("master.zip"), make_zip({{"version.txt", "1.4.1"}, {"res/a.txt", "a"}}));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(install_));
        const bool installed = ReleaseInstaller(QStringLiteral(".")).install_update();
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(installed);
        QCOMPARE(files_under(install_), QStringList({"res/a.txt", "version.txt"}));
    }

    void protectedFilesAreNeitherInstalledNorRemoved() {
        write_file(at("config.ini"), "[API]\r\nurl = mine\r\n");
        write_file(at("data/token.txt"), "kept");
        write_file(at("datenbank.csv"), "UUID;Anrede\r\n");

        QVERIFY(install({{"config.ini", "[API]\r\nurl = release\r\n"},
                         {"sub/config.ini", "release"},
                         {"token.txt", "release token"},
                         {"version.txt", "1.4.1"}}));

        QCOMPARE(read_file(at("config.ini")), QByteArray("[API]\r\nurl = mine\r\n"));
        QCOMPARE(read_file(at("data/token.txt")), QByteArray("kept"));
        QVERIFY(!QFileInfo::exists(at("sub/config.ini")));
        QVERIFY(!QFileInfo::exists(at("token.txt")));
        // Files that the release does not contain stay.
        QCOMPARE(read_file(at("datenbank.csv")), QByteArray("UUID;Anrede\r\n"));
        QCOMPARE(files_under(at("update_temp")),
                 QStringList({"config.ini", "sub/config.ini", "token.txt"}));
    }

    void singleTopLevelFolderBecomesSubfolder() {
        write_file(at("main"), "installed");
        QVERIFY(install({{"zalvo_dashboard_release/main", "wrapped"}}));
        QCOMPARE(read_file(at("main")), QByteArray("installed"));
        QCOMPARE(read_file(at("zalvo_dashboard_release/main")), QByteArray("wrapped"));
    }

    void entriesCannotLeaveTheInstallFolder() {
        QVERIFY(install({{"../up.txt", "1"}, {"/abs/x.txt", "2"}, {"C:\\drive.txt", "3"}}));
        QCOMPARE(files_under(base_.path()),
                 QStringList({"install/abs/x.txt", "install/drive.txt", "install/up.txt"}));
    }

    void emptyOrForeignDownloadIsRefused_data() {
        QTest::addColumn<QByteArray>("download");
        QTest::newRow("0 bytes") << QByteArray();
        QTest::newRow("error page") << QByteArray("<html>404 Not Found</html>");
    }
    void emptyOrForeignDownloadIsRefused() {
        QFETCH(QByteArray, download);
        write_file(at("main"), "installed");
        write_file(at("master.zip"), download);
        ReleaseInstaller installer(install_);
        QVERIFY(!installer.install_update());
        QVERIFY(!installer.error().isEmpty());
        QCOMPARE(files_under(install_), QStringList({"main", "master.zip"}));
    }

    void damagedEntryInstallsNothing() {
        write_file(at("main"), "installed");
        QByteArray archive =
            make_zip({{"main", "new program"}, {"res/b.txt", "second entry's content"}}, true);
        const qsizetype data = archive.indexOf("second entry's content");
        QVERIFY(data > 0);
        archive[data] = 'S'; // the CRC check fails only when this entry is read
        write_file(at("master.zip"), archive);

        QVERIFY(!ReleaseInstaller(install_).install_update());
        QCOMPARE(read_file(at("main")), QByteArray("installed"));
        QCOMPARE(files_under(install_), QStringList({"main", "master.zip"}));
        // No extraction folder is left behind.
        QCOMPARE(QDir(install_).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    void staleFilesOfAnEarlierRunAreNotInstalled() {
        write_file(at("update_temp/old_release_only.dll"), "stale");
        write_file(at("update_temp/config.ini"), "kept leftover");
        QVERIFY(install({{"main", "new"}}));
        QVERIFY(!QFileInfo::exists(at("old_release_only.dll")));
        QCOMPARE(files_under(at("update_temp")), QStringList({"config.ini"}));
    }

    void fileThatCannotBeReplacedFailsAfterRetrying() {
        // A folder where the release has a file: the move fails on every attempt.
        write_file(at("main/keep"), "x");
        write_file(at("master.zip"), make_zip({{"a.txt", "a"}, {"main", "new"}}));
        ReleaseInstaller installer(install_, {3, std::chrono::milliseconds{20}});
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!installer.install_update());
        QVERIFY(timer.elapsed() >= 40);
        QVERIFY(installer.error().contains("main"));
        // The leftovers stay for the next run.
        QVERIFY(QFileInfo::exists(at("master.zip")));
        QVERIFY(QFileInfo::exists(at("update_temp/main")));
    }
};

QTEST_GUILESS_MAIN(ReleaseInstallerTest)
#include "tst_release_installer.moc"
