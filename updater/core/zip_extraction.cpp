/*
 * Extracts a ZIP archive with libzip in two passes. The first pass reads only metadata: it adds up
 * the declared sizes against the limit and the free space, and it refuses the whole archive if any
 * entry is a link, device or pipe or names a data stream. A refused archive therefore writes
 * nothing. The second pass creates folders and streams each file through a fixed buffer, checking
 * the byte count against the declared size. It also collects the Unix mode of each written path
 * for the installer.
 */
#include "updater/core/zip_extraction.h"

#include "updater/core/entry_path.h"
#include "updater/core/file_mode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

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

// The number of bytes asked for per zip_fread call, and the size of the stack buffer in
// extractEntry.
constexpr zip_uint64_t kReadPiece = 4096;

Archive openArchive(const QString& archivePath, QString& error) {
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a damaged archive
    // fails here rather than during extraction.
    Archive archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        zip_error_t zipError;
        // An open failure comes only as a libzip error code, which is turned into text through a
        // temporary zip_error_t.
        zip_error_init_with_code(&zipError, code);
        error = QString::fromUtf8(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
    }
    return archive;
}

// The Unix file type and permission bits of an entry (entryUnixMode).
std::optional<unsigned> unixMode(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return std::nullopt;
    return entryUnixMode(system == ZIP_OPSYS_UNIX, attributes);
}

constexpr unsigned kTypeMask = 0170000u;
constexpr unsigned kRegularFile = 0100000u;
constexpr unsigned kFolder = 0040000u;

// Whether an entry is a folder, and for an entry made on Unix whether it is a regular file or a
// folder at all: a symbolic link, a device or a pipe would otherwise become a file holding the
// entry's data (a link's target as text).
enum class EntryKind { File, Folder, Other };
EntryKind entryKind(zip_t* archive, zip_uint64_t index, const QString& name) {
    // An entry without a readable mode counts as type 0 and is accepted. For example, mode 0120777
    // masks to 0120000, a symbolic link, and is refused.
    const unsigned type = unixMode(archive, index).value_or(0) & kTypeMask;
    if (type != 0 && type != kRegularFile && type != kFolder)
        return EntryKind::Other;
    // A name that isFolderEntry accepts, or a folder type, makes a folder; a type of 0 or regular
    // file with any other name makes a file.
    return isFolderEntry(name) || type == kFolder ? EntryKind::Folder : EntryKind::File;
}

qint64 defaultFreeBytes(const QString& folder) {
    return QStorageInfo(folder).bytesAvailable();
}

// The declared uncompressed size of every file entry, added up; nothing when one is unknown.
std::optional<qint64> declaredTotal(zip_t* archive, zip_int64_t count) {
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        // Each size is capped at 2^62, and the sum is returned early once it passes 2^62, so the
        // stats of the remaining entries are not checked.
        total += static_cast<qint64>(std::min<zip_uint64_t>(stat.size, zip_uint64_t(1) << 62));
        if (total > (qint64(1) << 62))
            return total;
    }
    return total;
}

bool extractEntry(zip_t* archive, zip_uint64_t index, const QString& target, QString& error) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    EntryStream entry(zip_fopen_index(archive, index, 0));
    // The entry's stat is read after its stream opens, and its size is the bound that the read
    // loop checks against.
    if (!entry || zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = QString::fromUtf8(zip_strerror(archive));
        return false;
    }
    // Creating the parent here covers files whose folder entry comes later in the archive or is
    // absent.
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
        total += static_cast<zip_uint64_t>(read);
        // The check comes before writing, so no more than the declared size is written. With 5000
        // declared bytes and pieces of 4096 and 4096, the total of 8192 fails before the second
        // piece is written, which leaves 4096 bytes in the file.
        if (total > stat.size) {
            error = QStringLiteral("%1 ist größer als im Archiv angegeben").arg(target);
            return false;
        }
        if (out.write(buffer, read) != read) {
            error = out.errorString();
            return false;
        }
    }
    // A short entry is refused as well, so a stream that ends early never passes as whole.
    if (total != stat.size) {
        error = QStringLiteral("%1 ist unvollständig").arg(target);
        return false;
    }
    // Flushing empties QFile's buffer so that write errors show here; the file is closed when out
    // leaves scope.
    if (!out.flush()) {
        error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

std::optional<ExtractedFiles> extractZip(const QString& archivePath, const QString& destination,
                                         const ExtractionLimits& limits, QString& error,
                                         NameRules names) {
    Archive archive = openArchive(archivePath, error);
    if (!archive)
        return std::nullopt;

    const QDir root(destination);
    if (!root.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("%1 nicht anlegbar").arg(destination);
        return std::nullopt;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    const std::optional<qint64> declared = declaredTotal(archive.get(), count);
    if (!declared) {
        error = QString::fromUtf8(zip_strerror(archive.get()));
        return std::nullopt;
    }
    // A freeBytes function in the limits replaces the file system query.
    const qint64 free =
        limits.freeBytes ? limits.freeBytes(destination) : defaultFreeBytes(destination);
    if (*declared > limits.maxTotal || *declared > free) {
        error =
            QStringLiteral("Das Archiv ist zu groß: %1 Bytes entpackt, %2 Bytes frei, höchstens "
                           "%3 Bytes erlaubt")
                .arg(*declared)
                .arg(free)
                .arg(limits.maxTotal);
        return std::nullopt;
    }

    // Gathering names and kinds first means every entry has passed the checks before the second
    // pass writes anything.
    QList<QPair<QString, EntryKind>> entries; // name and kind by index
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName) {
            error = QString::fromUtf8(zip_strerror(archive.get()));
            return std::nullopt;
        }
        const QString name = QString::fromUtf8(rawName);
        const EntryKind kind = entryKind(archive.get(), index, name);
        if (kind == EntryKind::Other) {
            error = QStringLiteral("Der Eintrag %1 ist weder eine Datei noch ein Ordner").arg(name);
            return std::nullopt;
        }
        // The check runs on the made-safe path, the same path that the second pass writes.
        if (namesStream(safeEntryPath(name), names)) {
            error = QStringLiteral("Der Eintrag %1 nennt einen Datenstrom einer Datei").arg(name);
            return std::nullopt;
        }
        entries.append({name, kind});
    }

    ExtractedFiles extracted;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const auto& [name, kind] = entries.at(i);
        const QString path = safeEntryPath(name);
        // An entry whose safe path is empty is skipped, being neither written nor refused.
        if (path.isEmpty())
            continue;
        if (kind == EntryKind::Folder) {
            // Folder entries get no mode in entryModes.
            if (!root.mkpath(path)) {
                error = QStringLiteral("%1 nicht anlegbar").arg(path);
                return std::nullopt;
            }
            continue;
        }
        const QString target = root.filePath(path);
        if (!extractEntry(archive.get(), index, target, error))
            return std::nullopt;
        // Removing the old mode first keeps a later entry without a mode from inheriting an
        // earlier entry's mode for the same path.
        extracted.entryModes.remove(path); // a later entry of the same path replaces the earlier
        if (const std::optional<unsigned> mode = unixMode(archive.get(), index))
            extracted.entryModes.insert(path, *mode);
    }
    return extracted;
}

} // namespace updater
