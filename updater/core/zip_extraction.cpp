#include "updater/core/zip_extraction.h"

#include "updater/core/entry_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace updater {
namespace {

// Read-only use: closing must never write the archive back, so it is discarded.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using EntryStream = std::unique_ptr<zip_file_t, EntryCloser>;

constexpr zip_uint64_t kReadPiece = 4096;

Archive open_archive(const QString& archivePath, QString& error) {
    int code = 0;
    Archive archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        error = QString::fromUtf8(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
    }
    return archive;
}

bool extract_entry(zip_t* archive, zip_uint64_t index, const QString& target, QString& error) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    EntryStream entry(zip_fopen_index(archive, index, 0));
    if (!entry || zip_stat_index(archive, index, 0, &stat) != 0) {
        error = QString::fromUtf8(zip_strerror(archive));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        error = QStringLiteral("Ordner für %1 nicht anlegbar").arg(target);
        return false;
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = out.errorString();
        return false;
    }
    char buffer[kReadPiece];
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer, kReadPiece);
        if (read < 0) {
            error = QString::fromUtf8(zip_file_strerror(entry.get()));
            return false;
        }
        if (read == 0)
            break;
        if (out.write(buffer, read) != read) {
            error = out.errorString();
            return false;
        }
        total += static_cast<zip_uint64_t>(read);
    }
    if ((stat.valid & ZIP_STAT_SIZE) && total != stat.size) {
        error = QStringLiteral("%1 ist unvollständig").arg(target);
        return false;
    }
    if (!out.flush()) {
        error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

bool extract_zip(const QString& archivePath, const QString& destination, QString& error) {
    Archive archive = open_archive(archivePath, error);
    if (!archive)
        return false;

    const QDir root(destination);
    if (!root.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("%1 nicht anlegbar").arg(destination);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName) {
            error = QString::fromUtf8(zip_strerror(archive.get()));
            return false;
        }
        const QString name = QString::fromUtf8(rawName);
        const QString path = safe_entry_path(name);
        if (path.isEmpty())
            continue;
        if (is_folder_entry(name)) {
            if (!root.mkpath(path)) {
                error = QStringLiteral("%1 nicht anlegbar").arg(path);
                return false;
            }
            continue;
        }
        if (!extract_entry(archive.get(), index, root.filePath(path), error))
            return false;
    }
    return true;
}

} // namespace updater
