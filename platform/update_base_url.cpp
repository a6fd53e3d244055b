#include "platform/update_base_url.h"

#include <QtGlobal>

namespace platform {

QString updateBaseUrl() {
    QString url = qEnvironmentVariable(kUpdateUrlVariable).trimmed();
    if (url.isEmpty())
        url = QStringLiteral(DZ_UPDATE_BASE_URL);
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

} // namespace platform
