/*
 * Keeps a fixed table of the four Expletus Sans faces and registers their files with Qt's
 * application font database at start. It records which family name each registered face got.
 * certificateFont then builds a QFont from that family plus the table's weight and italic flag. A
 * mutex guards the shared map between the registering thread and the builders.
 */
#include "qrcodes/core/certificate_fonts.h"

#include "platform/diagnostic_line.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>

namespace qrcodes {
namespace {

// Registered name -> family name the font database gave the file. Certificates may be built on a
// worker thread while the start registers, hence the mutex.
QMutex registryMutex;
QHash<QString, QString> registeredFamilies;

} // namespace

const QList<CertificateFontFace>& certificateFontFaces() {
    static const QList<CertificateFontFace> faces{
        {"Expletus_Sans", "fonts/Expletus_Sans/ExpletusSans-Regular.ttf", QFont::Normal, false},
        {"Expletus_SansBd", "fonts/Expletus_Sans/ExpletusSans-Bold.ttf", QFont::Bold, false},
        {"Expletus_SansIt", "fonts/Expletus_Sans/ExpletusSans-Italic.ttf", QFont::Normal, true},
        {"Expletus_SansBI", "fonts/Expletus_Sans/ExpletusSans-BoldItalic.ttf", QFont::Bold, true},
    };
    return faces;
}

QStringList registerCertificateFonts(const QString& resRoot) {
    QStringList registered;
    for (const CertificateFontFace& face : certificateFontFaces()) {
        // A relative resRoot resolves against the working folder.
        const QString path = QDir(resRoot).filePath(face.relativePath);
        const int id = QFontDatabase::addApplicationFont(path);
        // addApplicationFont returns -1 on failure; a file may also load yet name no family, and
        // both count as unreadable.
        const QStringList families =
            id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            platform::printDiagnostic(
                QStringLiteral("Schriftart %1 konnte nicht geladen werden: %2")
                    .arg(face.name, QDir::toNativeSeparators(path)));
            continue;
        }
        // The lock covers only the map update, not the file loading.
        const QMutexLocker lock(&registryMutex);
        // Only the first family of a file is kept.
        registeredFamilies.insert(face.name, families.first());
        registered << face.name;
    }
    return registered;
}

QFont certificateFont(const QString& name, qreal pointSize) {
    QFont font;
    // Fallback for names never registered; Qt substitutes if that family is absent.
    QString family = QStringLiteral("Expletus Sans");
    {
        const QMutexLocker lock(&registryMutex);
        family = registeredFamilies.value(name, family);
    }
    font.setFamilies({family});
    // An unknown name leaves QFont's default weight and upright style.
    for (const CertificateFontFace& face : certificateFontFaces()) {
        if (face.name == name) {
            font.setWeight(face.weight);
            font.setItalic(face.italic);
        }
    }
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace qrcodes
