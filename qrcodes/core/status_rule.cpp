#include "qrcodes/core/status_rule.h"

namespace qrcodes {

bool is_used_status(const QString& status) {
    return status.toLower() == QStringLiteral("verwendet");
}

bool apply_status_rule(QString& useDate, QString& status, const StatusAnswer& answer) {
    if (!is_used_status(answer.status))
        return false;
    const bool changed = useDate != answer.updatedAt || status != answer.status;
    useDate = answer.updatedAt;
    status = answer.status;
    return changed;
}

} // namespace qrcodes
