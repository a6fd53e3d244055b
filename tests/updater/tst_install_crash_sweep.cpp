#include "tests/updater/install_fixture.h"
#include "tests/updater/zip_fixture.h"

#include "updater/core/release_installer.h"
#include "updater/core/working_files.h"

#include "platform/set_aside_program.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using fixture::readFile;
using fixture::writeFile;
using updater::ReleaseInstaller;
using namespace std::chrono_literals;

namespace {

using Folder = QMap<QString, QByteArray>; // release files by path, without the bookkeeping

const Folder kOld{{"config.ini", "[API]\r\nurl = mine\r\n"},
                  {"main", "old main"},
                  {"res/a.png", "old a"},
                  {"res/same.png", "same"},
                  {"sub/token.txt", "token"},
                  {"updater", "old updater"},
                  {"version.txt", "1.0"}};

const Folder kNew{{"config.ini", "[API]\r\nurl = mine\r\n"},
                  {"main", "new main"},
                  {"neu.txt", "neu"},
                  {"res/a.png", "new a"},
                  {"res/new/deep/b.png", "b"},
                  {"res/same.png", "same"},
                  {"sub/token.txt", "token"},
                  {"updater", "new updater"},
                  {"version.txt", "1.1"}};

// The process ends here, as under a kill: nothing after it runs, nothing is cleaned up.
struct Crash {};

// Ends the run at its `crashAt`-th file system step (a rename, a removal or a sync), before the
// step happens; counts the steps and names the last one.
struct StepCounter {
    int crashAt = 0; // 0: never
    int steps = 0;
    QString last;

    void step(const QString& what) {
        ++steps;
        last = what;
        if (steps == crashAt)
            throw Crash{};
    }
};

platform::FileOperations counted(platform::FileOperations files,
                                 const std::shared_ptr<StepCounter>& counter) {
    platform::FileOperations wrapped;
    wrapped.rename = [files, counter](const QString& from, const QString& to) {
        counter->step(QStringLiteral("rename %1 -> %2").arg(from, to));
        return files.rename(from, to);
    };
    wrapped.remove = [files, counter](const QString& path) {
        counter->step(QStringLiteral("remove %1").arg(path));
        return files.remove(path);
    };
    wrapped.syncFile = [files, counter](const QString& path) {
        counter->step(QStringLiteral("sync %1").arg(path));
        return files.syncFile(path);
    };
    wrapped.syncFolder = [files, counter](const QString& folder) {
        counter->step(QStringLiteral("sync folder %1").arg(folder));
        files.syncFolder(folder);
    };
    return wrapped;
}

} // namespace

// An update killed at any one of its file system steps, and then the next update as the office
// starts it: the main program puts a set-aside update program back and starts it, and that run
// (itself killed at any of its steps, and started again) undoes or keeps the installation. The
// folder is then wholly the old release or wholly the new one, and it always has an update program.
class InstallCrashSweepTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_base;
    QString m_install;
    bool m_windows = false; // the running program's file can only be renamed
    // The new release: changes main, the update program and a resource, adds files in new
    // folders, and brings a config.ini that is not installed.
    const QByteArray m_archive = fixture::makeZip({{"config.ini", "[API]\r\nurl = release\r\n"},
                                                   {"main", "new main"},
                                                   {"neu.txt", "neu"},
                                                   {"res/a.png", "new a"},
                                                   {"res/new/deep/b.png", "b"},
                                                   {"res/same.png", "same"},
                                                   {"updater", "new updater"},
                                                   {"version.txt", "1.1"}});

    QString at(const QString& relative) const { return QDir(m_install).filePath(relative); }

    void prepare() {
        QDir(m_install).removeRecursively();
        QVERIFY(QDir().mkpath(m_install));
        for (auto file = kOld.cbegin(); file != kOld.cend(); ++file)
            writeFile(at(file.key()), file.value());
        writeFile(at("master.zip"), m_archive);
    }

    // An update program run from the install folder's updater file. A kill loses nothing that
    // was written, synced or not: the syncs are only counted.
    updater::InstallerOptions options(const std::shared_ptr<StepCounter>& counter) const {
        updater::InstallerOptions options;
        options.retry.length = 0ms;
        platform::FileOperations files =
            m_windows ? fixture::programRunningFrom(at("updater")) : platform::FileOperations{};
        files.syncFile = [](const QString&) { return true; };
        files.syncFolder = [](const QString&) {};
        options.files = counted(files, counter);
        return options;
    }

    Folder releaseFiles() const {
        Folder files;
        const QDir root(m_install);
        QDirIterator it(m_install, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = root.relativeFilePath(it.next());
            if (!updater::isWorkingPath(path) && path != QLatin1String("master.zip"))
                files.insert(path, readFile(it.filePath()));
        }
        return files;
    }

    // What is wrong with the folder after a recovery; empty when nothing is.
    QString judge() const {
        const Folder now = releaseFiles();
        if (now != kOld && now != kNew)
            return QStringLiteral("mixed: ") + QStringList(now.keys()).join(u' ') +
                   " main=" + now.value("main") + " updater=" + now.value("updater") +
                   " version=" + now.value("version.txt");
        if (QFileInfo::exists(at("update_rollback/journal")))
            return QStringLiteral("journal still pending");
        return {};
    }

    // Runs the update, killed at step `crashAt` (0: never). True when it was killed.
    bool updateKilledAt(int crashAt, QString& lastStep) {
        prepare();
        auto counter = std::make_shared<StepCounter>(StepCounter{crashAt, 0, {}});
        try {
            if (!ReleaseInstaller(m_install, options(counter)).install_update())
                qFatal("the update failed without a kill");
        } catch (const Crash&) {
            lastStep = counter->last;
            return true;
        }
        return false;
    }

    // What the main program does before it starts the update program.
    void startTheWayMainDoes() {
        platform::restoreSetAsideProgram(at(QString::fromLatin1(updater::kUpdaterProgram)));
    }

private slots:
    void init() { m_install = m_base.filePath(QStringLiteral("install")); }

    void everyKilledUpdateEndsWhollyOldOrWhollyNew_data() {
        QTest::addColumn<bool>("windows");
        QTest::newRow("running program's file replaceable (Linux)") << false;
        QTest::newRow("running program's file only renamed (Windows)") << true;
    }
    void everyKilledUpdateEndsWhollyOldOrWhollyNew() {
        QFETCH(bool, windows);
        m_windows = windows;
        bool sawUpdaterSetAside = false;
        for (int crashAt = 1;; ++crashAt) {
            QString step;
            if (!updateKilledAt(crashAt, step)) {
                QCOMPARE(releaseFiles(), kNew); // every step has been a kill point
                break;
            }
            const QString where = QStringLiteral("killed at step %1 (%2)").arg(crashAt).arg(step);
            const bool updaterThere = QFileInfo(at("updater")).isFile();
            // Where the system replaces a running program's file, there is never a moment
            // without one.
            QVERIFY2(windows || updaterThere, qPrintable(where));
            sawUpdaterSetAside = sawUpdaterSetAside || !updaterThere;

            // The next run, killed in its turn at every step of its recovery, then started again.
            for (int recoveryCrashAt = 1;; ++recoveryCrashAt) {
                if (recoveryCrashAt > 1)
                    updateKilledAt(crashAt, step);
                startTheWayMainDoes();
                QVERIFY2(QFileInfo(at("updater")).isFile(), qPrintable(where));
                auto counter = std::make_shared<StepCounter>(StepCounter{recoveryCrashAt, 0, {}});
                bool recovered = false;
                try {
                    recovered = ReleaseInstaller(m_install, options(counter)).recover();
                } catch (const Crash&) {
                    const QString again =
                        where + QStringLiteral(", its recovery killed at step %1 (%2)")
                                    .arg(recoveryCrashAt)
                                    .arg(counter->last);
                    startTheWayMainDoes();
                    QVERIFY2(QFileInfo(at("updater")).isFile(), qPrintable(again));
                    auto uncounted = std::make_shared<StepCounter>();
                    QVERIFY2(ReleaseInstaller(m_install, options(uncounted)).recover(),
                             qPrintable(again));
                    QVERIFY2(judge().isEmpty(), qPrintable(again + ": " + judge()));
                    continue;
                }
                QVERIFY2(recovered, qPrintable(where));
                QVERIFY2(judge().isEmpty(), qPrintable(where + ": " + judge()));
                break;
            }

            // And the update after it installs the new release completely.
            writeFile(at("master.zip"), m_archive);
            auto counter = std::make_shared<StepCounter>();
            QVERIFY2(ReleaseInstaller(m_install, options(counter)).install_update(),
                     qPrintable(where));
            QVERIFY2(releaseFiles() == kNew, qPrintable(where));
        }
        // The sweep met the moment between setting the running program aside and moving the
        // new one in, where only the main program's step leaves an update program to start.
        QCOMPARE(sawUpdaterSetAside, windows);
    }
};

QTEST_GUILESS_MAIN(InstallCrashSweepTest)
#include "tst_install_crash_sweep.moc"
