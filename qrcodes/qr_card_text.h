#pragma once

#include <QString>
#include <QStringList>

// What one row of the QR list shows, derived from the register cells of that code.
namespace qrcodes {

// A REST time stamp "YYYY-MM-DDTHH:MM:SS.ffffffZ" as "Datum: YYYY-MM-DD Uhrzeit: HH:MM:SS"; any
// other text trimmed and unchanged. A text with "T" and "Z" that does not parse is reported on
// standard output.
QString formatCardCell(const QString& cell);

// The labels of a row: the code's UUID (cell 1, trimmed), then every cell after the owner UUID,
// formatted. The owner UUID (cell 2) is never shown.
QStringList cardLabels(const QStringList& registerCells);

// A label as a narrow row wraps it: "Datum: …" and "Uhrzeit: …" each held together by
// non-breaking spaces, so that a line break can fall only between date and time.
QString wrappableCardLabel(const QString& label);

// The code's UUID as the row shows it: the last label that parses as a UUID, or "" when none does.
QString uuidOfLabels(const QStringList& labels);

} // namespace qrcodes
