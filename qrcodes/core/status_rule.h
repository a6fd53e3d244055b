#pragma once

#include <QString>

namespace qrcodes {

// What the service reports for one QR code: data.attributes.Status and .updatedAt.
struct StatusAnswer {
    QString status;
    QString updatedAt;
};

// The used status in any letter case ("verwendet", "Verwendet", ...).
bool isUsedStatus(const QString& status);

// Applies one status answer to one register row's UseDate and Status. Only a used status changes
// the row: UseDate takes updatedAt and Status the status exactly as sent; every other status
// leaves both untouched. A row already used follows the newest answer. Returns true if a cell
// changed.
bool applyStatusRule(QString& useDate, QString& status, const StatusAnswer& answer);

} // namespace qrcodes
