/*
 * Tests the desktop hand-off and the file move used when a certificate is delivered. Opening a
 * file and opening a mail draft both go through a swappable address opener. RecordingOpener swaps
 * that opener out, so the tests read the exact address instead of launching anything. The move
 * tests drive platform::moveFileReplacing, which returns std::nullopt on success and an error text
 * otherwise, through replacing, crossing folders, moving onto itself and failing. Most scratch
 * files share the object's QTemporaryDir tmp, so each slot uses its own file names.
 */
#include "platform/desktop.h"
#include "platform/file_replace.h"
#include "platform/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// QVERIFY returns only from this helper, not from the calling test, so a failed open marks the
// test failed but the caller still runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as a marker text, so a comparison fails with a visible
    // value instead of an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Records what would reach the desktop instead of opening it.
struct RecordingOpener {
    QStringList addresses;
    platform::AddressOpener previous;
    RecordingOpener() {
        // The value returned by setAddressOpener is kept and reinstalled by the destructor. The
        // lambda captures this, so the recorder must stay alive while it is installed. Returning
        // true reports every open as successful.
        previous = platform::setAddressOpener([this](const QString& address) {
            addresses << address;
            return true;
        });
    }
    ~RecordingOpener() { platform::setAddressOpener(previous); }
};

} // namespace

class TestCertificateOutput : public QObject {
    Q_OBJECT
private:
    QTemporaryDir tmp;

private slots:
    void openFileHandsTheAbsoluteFileToTheDesktop() {
        RecordingOpener opener;
        // The file need not exist. The blank in the folder name checks that the handed-over
        // address is a proper URL whose decoded local path matches the absolute path.
        const QString path = tmp.filePath("mit Leerzeichen/bescheinigung.pdf");
        QVERIFY(platform::openFile(path));
        QCOMPARE(opener.addresses.size(), 1);
        // StrictMode parsing rejects characters that are not allowed unencoded, such as the blank,
        // so a valid local-file URL also shows the path was percent-encoded.
        const QUrl url = QUrl::fromEncoded(opener.addresses[0].toUtf8(), QUrl::StrictMode);
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), QFileInfo(path).absoluteFilePath());
    }

    // Mail clients read the attachment path literally: no percent-encoding.
    void mailAddressCarriesThePathUnencoded() {
        RecordingOpener opener;
        const QString path = tmp.filePath("Temp Ordner/bescheinigung.pdf");
        QVERIFY(platform::openMailWithAttachment(path));
        // Unlike openFile, the whole address is compared verbatim. The path stays as given
        // (absolute, since tmp is) with only its separators made native.
        QCOMPARE(opener.addresses, QStringList{"mailto:?attach=" + QDir::toNativeSeparators(path)});
    }

    void mailAddressOfARelativePathIsAbsolute() {
        // A relative name is resolved against the current working folder before it goes into the
        // address.
        QCOMPARE(platform::mailAttachmentAddress("bescheinigung.pdf"),
                 "mailto:?attach=" + QDir::toNativeSeparators(
                                         QDir::current().absoluteFilePath("bescheinigung.pdf")));
    }

    void tempFolderExists() {
        const QFileInfo folder(platform::userTempFolder());
        QVERIFY(folder.isAbsolute());
        QVERIFY(folder.isDir());
    }

    void moveReplacesAnExistingFile() {
        const QString source = tmp.filePath("a.pdf"), target = tmp.filePath("b.pdf");
        writeFile(source, "new");
        writeFile(target, "old");
        QCOMPARE(platform::moveFileReplacing(source, target), std::nullopt);
        QCOMPARE(readFile(target), "new");
        QVERIFY(!QFile::exists(source));
    }

    // The build folder and the temporary folder may lie on different file systems; a rename
    // alone would fail there.
    void moveCrossesFolders() {
        // Created under the working folder rather than the system temporary folder, so source and
        // target may lie on different file systems.
        QTemporaryDir elsewhere(QDir::current().filePath("moveXXXXXX"));
        QVERIFY(elsewhere.isValid());
        const QString source = tmp.filePath("c.pdf"), target = elsewhere.filePath("c.pdf");
        // 3 << 20 is 3,145,728 bytes of 'x'.
        writeFile(source, QByteArray(3 << 20, 'x')); // more than one copy chunk
        QCOMPARE(platform::moveFileReplacing(source, target), std::nullopt);
        QCOMPARE(readFile(target), QByteArray(3 << 20, 'x'));
        QVERIFY(!QFile::exists(source));
    }

    void moveOntoItselfKeepsTheFile() {
        const QString source = tmp.filePath("same.pdf");
        writeFile(source, "same");
        // A target equal to the source counts as success, and the content must survive unchanged.
        QCOMPARE(platform::moveFileReplacing(source, source), std::nullopt);
        QCOMPARE(readFile(source), "same");
    }

    void failedMoveKeepsBothFiles() {
        const QString source = tmp.filePath("d.pdf");
        writeFile(source, "keep");
        // The target's parent folder would have to lie under d.pdf, which is a file, so creating
        // it fails and the German message names that step.
        const auto error = platform::moveFileReplacing(source, tmp.filePath("d.pdf/x/y.pdf"));
        QVERIFY(error.has_value());
        QVERIFY2(error->contains("kann nicht angelegt werden"), qPrintable(*error));
        QCOMPARE(readFile(source), "keep");

        // A source that does not exist must fail without leaving anything at the target.
        const auto missing =
            platform::moveFileReplacing(tmp.filePath("none.pdf"), tmp.filePath("e.pdf"));
        QVERIFY(missing.has_value());
        QVERIFY(!QFile::exists(tmp.filePath("e.pdf")));
    }
};

QTEST_MAIN(TestCertificateOutput)
#include "tst_certificate_output.moc"
