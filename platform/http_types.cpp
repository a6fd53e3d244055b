/*
 * Picks the configured proxy for a URL's scheme and looks up response headers by name.
 */
#include "platform/http_types.h"

#include <QUrl>

namespace platform {

QString Proxies::forUrl(const QString& url) const {
    const QString scheme = QUrl(url).scheme().toLower();
    // The scheme is lowercased first, so HTTPS matches too; any scheme other than http or https
    // gets an empty proxy.
    if (scheme == "https")
        return https;
    if (scheme == "http")
        return http;
    return QString();
}

std::optional<QByteArray> HttpResponse::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace platform
