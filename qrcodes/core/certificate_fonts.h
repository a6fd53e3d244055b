#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace qrcodes {

// The font every certificate text is drawn in.
inline constexpr auto kCertificateTextFont = "Expletus_Sans";

struct CertificateFontFace {
    QString name;         // the name the certificate code asks for
    QString relativePath; // below the resources folder
    QFont::Weight weight;
    bool italic;
};

// Expletus_Sans, Expletus_SansBd, Expletus_SansIt, Expletus_SansBI.
const QList<CertificateFontFace>& certificateFontFaces();

// Registers the four faces with the application's font database, files taken below `resRoot`
// (the "res" folder). A face that cannot be read gives a diagnostic line and is skipped, so the
// program still starts; its texts then fall back to a substitute font. Returns the names
// registered. Needs a QGuiApplication; call once at start.
QStringList registerCertificateFonts(const QString& resRoot = QStringLiteral("res"));

// The face registered under `name` at `pointSize`. Unregistered names give a font Qt substitutes.
QFont certificateFont(const QString& name, qreal pointSize);

} // namespace qrcodes
