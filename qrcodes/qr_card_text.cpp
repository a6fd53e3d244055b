/*
 * Turns one register row into the text labels of a QR list card: the code's UUID, then the cells
 * after the owner UUID, with REST time stamps rewritten as date and time. It also finds the UUID
 * among those labels and joins date and time parts so a narrow card breaks only between them.
 */
#include "qrcodes/qr_card_text.h"

#include "platform/diagnostic_line.h"
#include "qrcodes/core/rest_timestamp.h"
#include "qrcodes/core/uuid_text.h"

namespace qrcodes {

QString formatCardCell(const QString& cell) {
    const QString trimmed = cell.trimmed();
    // The untrimmed cell must hold both letters before a parse is tried; a cell such as "gültig"
    // is returned trimmed without parsing.
    if (!cell.contains(QLatin1Char('T')) || !cell.contains(QLatin1Char('Z'))) {
        return trimmed;
    }
    const std::optional<RestTimestamp> stamp = parseRestTimestamp(trimmed);
    // An unparsable stamp is reported but still shown, trimmed, rather than dropped.
    if (!stamp) {
        platform::printDiagnostic(
            QStringLiteral("Konnte %1 nicht in ein datetime-Objekt umwandeln. "
                           "Überprüfen Sie das Format.")
                .arg(trimmed));
        return trimmed;
    }
    return QStringLiteral("Datum: %1 Uhrzeit: %2")
        .arg(stamp->date.toString(QStringLiteral("yyyy-MM-dd")),
             stamp->time.toString(QStringLiteral("HH:mm:ss")));
}

QStringList cardLabels(const QStringList& registerCells) {
    QStringList labels;
    // Cell 1 (the owner) is skipped by starting at index 2; an empty row still yields one empty
    // label, which the list treats as a code without an image.
    labels << (registerCells.isEmpty() ? QString() : registerCells.first().trimmed());
    for (qsizetype i = 2; i < registerCells.size(); ++i) {
        labels << formatCardCell(registerCells.at(i));
    }
    return labels;
}

QString uuidOfLabels(const QStringList& labels) {
    // Scans from the back, so a later UUID-shaped label wins over the code's own UUID at the
    // front.
    for (auto it = labels.crbegin(); it != labels.crend(); ++it) {
        if (isUuidText(*it)) {
            return *it;
        }
    }
    return {};
}

QString wrappableCardLabel(const QString& label) {
    static const QString kTime = QStringLiteral(" Uhrzeit: ");
    // For "Datum: D Uhrzeit: T", time finds " Uhrzeit: "; date becomes "Datum: D", clock "Uhrzeit:
    // T" without its leading space, and only the one space between them stays breakable.
    const qsizetype time = label.indexOf(kTime);
    if (!label.startsWith(QStringLiteral("Datum: ")) || time < 0)
        return label;
    const QChar joiner(0x00a0);
    QString date = label.left(time);
    QString clock = label.mid(time + 1);
    return date.replace(QLatin1Char(' '), joiner) + QLatin1Char(' ') +
           clock.replace(QLatin1Char(' '), joiner);
}

} // namespace qrcodes
