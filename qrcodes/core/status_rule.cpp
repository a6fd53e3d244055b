/*
 * Decides how one status answer changes a register row's UseDate and Status cells.
 */
#include "qrcodes/core/status_rule.h"

namespace qrcodes {

bool isUsedStatus(const QString& status) {
    return status.toLower() == QStringLiteral("verwendet");
}

bool applyStatusRule(QString& useDate, QString& status, const StatusAnswer& answer) {
    if (!isUsedStatus(answer.status))
        return false;
    // Compared before assigning, so the result reports whether either cell differed.
    const bool changed = useDate != answer.updatedAt || status != answer.status;
    useDate = answer.updatedAt;
    status = answer.status;
    return changed;
}

} // namespace qrcodes
