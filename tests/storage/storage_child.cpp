// Helper process for the multi-process storage tests:
//   append <path> <tag> <count>     appends records "<tag>-<i>"
//   replace <path> <uuid> <count>   replaces record <uuid> with value "v<i>", i = 0..count-1
//   hold <path> <ms>                holds the file lock for <ms>, prints "locked" once it has it
//   flip <path> <a> <b>             rewrites every row's second cell to <a>/<b> alternately,
//                                   forever
#include "platform/file_lock.h"
#include "records/core/record_database.h"
#include "storage/storage_error.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

namespace {

int append(const QString& path, const QString& tag, int count) {
    const records::RecordDatabase db(path);
    for (int i = 0; i < count; ++i)
        db.appendRecord(
            {QStringLiteral("%1-%2").arg(tag).arg(i), "Herr", "Vor;name", "Nach\"name"});
    return 0;
}

int replace(const QString& path, const QString& uuid, int count) {
    const records::RecordDatabase db(path);
    for (int i = 0; i < count; ++i) {
        if (!db.replaceRecord(uuid, {uuid, QStringLiteral("v%1").arg(i)}))
            return 3;
    }
    return 0;
}

int hold(const QString& path, int ms) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 4;
    auto lock = platform::FileLock::acquire(file.handle());
    if (!lock)
        return 5;
    std::printf("locked\n");
    std::fflush(stdout);
    QThread::msleep(ms);
    return 0;
}

int flip(const QString& path, const QString& a, const QString& b) {
    const SharedCsvFile file(path, {});
    std::printf("started\n");
    std::fflush(stdout);
    while (true) {
        file.rewrite([&](csv::Table& table) {
            const QString next = table.rows.first().at(1) == a ? b : a;
            for (csv::Row& row : table.rows)
                row[1] = next;
            return true;
        });
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 5 && args[1] == "append")
            return append(args[2], args[3], args[4].toInt());
        if (args.size() == 5 && args[1] == "replace")
            return replace(args[2], args[3], args[4].toInt());
        if (args.size() == 4 && args[1] == "hold")
            return hold(args[2], args[3].toInt());
        if (args.size() == 5 && args[1] == "flip")
            return flip(args[2], args[3], args[4]);
    } catch (const StorageError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    return 1;
}
