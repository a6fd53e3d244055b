#include "platform/process_starter.h"
#include "platform/update_base_url.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class UpdatePlatformTest : public QObject {
    Q_OBJECT

private slots:
    void baseUrl_data() {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QString>("url");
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
        qunsetenv(platform::kUpdateUrlVariable);
    }

#ifndef Q_OS_WIN
    void startsTheProgramOfTheWorkingFolder() {
        QTemporaryDir dir;
        const QString program = dir.filePath("main");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$#\" > started.txt\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const QString previous = QDir::currentPath();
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
        const bool started = platform::startProgram("sh"); // on PATH, not in the folder
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(!started);
    }
#endif
};

QTEST_GUILESS_MAIN(UpdatePlatformTest)
#include "tst_update_platform.moc"
