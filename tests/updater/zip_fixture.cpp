/*
 * Builds ZIP archives for the updater tests with libzip and offers small file helpers around them.
 * buildZip writes the archive into a temporary folder, adds the entries in their list order,
 * optionally stores them uncompressed, sets external attributes from the modes table, then closes
 * the archive and reads its bytes back before the folder disappears. makeZip and makeZipWithModes
 * only choose buildZip's options. writeFile and setModified report failure through QtTest macros,
 * which fail the running test and return from the helper.
 */
#include "tests/updater/zip_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace fixture {

namespace {

// Any libzip failure ends the whole test program through qFatal rather than failing one test. A
// second file entry with the same name replaces the first (ZIP_FL_OVERWRITE).
QByteArray buildZip(const ZipEntries& entries, bool stored, const QHash<QString, unsigned>& modes) {
    // The folder and the archive in it are removed when this function returns, after readFile has
    // taken the bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.zip"));
    int code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        qFatal("zip_open failed: %d", code);
    QList<QByteArray> keepAlive; // libzip reads the buffers only when the archive is closed
    for (const auto& [name, bytes] : entries) {
        const QByteArray rawName = name.toUtf8();
        zip_int64_t index = -1;
        // A trailing "/" makes a folder entry without data; every other name gets its bytes as a
        // file entry.
        if (name.endsWith(u'/')) {
            index = zip_dir_add(archive, rawName.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            keepAlive.append(bytes);
            zip_source_t* source =
                zip_source_buffer(archive, keepAlive.last().constData(),
                                  static_cast<zip_uint64_t>(keepAlive.last().size()), 0);
            index = zip_file_add(archive, rawName.constData(), source,
                                 ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // libzip frees the source only when the entry was added, so a failed add must free it
            // here.
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0)
            qFatal("adding %s failed: %s", rawName.constData(), zip_strerror(archive));
        if (stored)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        // Looked up by the entry name exactly as given, so a folder's key keeps its trailing "/".
        if (const auto mode = modes.constFind(name); mode != modes.constEnd()) {
            // Example: 0755 has no type bits, so it becomes 0100755 and is stored as 0100755 << 16
            // with Unix as the maker. kUnixWithoutMode stores Unix with 0. A mode of 0 stores
            // MS-DOS with 0.
            const bool madeOnUnix = *mode != 0;
            // Permission bits alone make a regular file; a mode with type bits keeps its type.
            const unsigned typed = *mode == kUnixWithoutMode ? 0u
                                   : (*mode & 0170000u) != 0 ? *mode
                                                             : 0100000u | *mode;
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             madeOnUnix ? ZIP_OPSYS_UNIX : ZIP_OPSYS_DOS,
                                             madeOnUnix ? typed << 16 : 0u);
        }
    }
    if (zip_close(archive) != 0)
        qFatal("zip_close failed: %s", zip_strerror(archive));
    // An unreadable archive would come back as an empty array.
    return readFile(path);
}

} // namespace

QByteArray makeZip(const ZipEntries& entries, bool stored) {
    return buildZip(entries, stored, {});
}

QByteArray makeZipWithModes(const ZipEntries& entries, const QHash<QString, unsigned>& modes) {
    return buildZip(entries, false, modes);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, just like an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

QDateTime modified(const QString& path) {
    return QFileInfo(path).lastModified();
}

QStringList filesUnder(const QString& folder) {
    QStringList files;
    const QDir root(folder);
    // Hidden also lists names starting with "."; only files are listed, never folders.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(root.relativeFilePath(it.next()));
    // Sorting makes the list independent of the order the file system returns.
    files.sort();
    return files;
}

} // namespace fixture
