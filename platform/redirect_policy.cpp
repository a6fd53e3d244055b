/*
 * Decides whether libcurl may follow a request's redirects itself. When it may not, builds the
 * next hop for a redirect that stays within the same origin.
 */
#include "platform/redirect_policy.h"

#include <QUrl>

namespace platform {

namespace {

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const auto defaultPort = [](const QUrl& url) {
        return url.port(url.scheme().compare("https", Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

} // namespace

bool followsRedirectsAnywhere(const HttpRequest& request) {
    // Only a GET or HEAD with no Authorization header and no body may be redirected anywhere; any
    // other request is checked hop by hop.
    if (request.method != "GET" && request.method != "HEAD")
        return false;
    for (const auto& header : request.headers) {
        if (header.first.compare("Authorization", Qt::CaseInsensitive) == 0)
            return false;
    }
    return request.body.isEmpty();
}

bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<HttpRequest> redirectedRequest(const HttpRequest& hop, long status,
                                             const QString& location) {
    const QUrl from(hop.url);
    const QUrl to(location);
    // An invalid location, or one at another origin, yields no next hop, and the caller returns
    // the redirect as the answer.
    if (!isRedirectStatus(status) || !to.isValid() || !sameOrigin(from, to))
        return std::nullopt;
    HttpRequest next = hop;
    next.url = to.toString(QUrl::FullyEncoded);
    // As libcurl and browsers do: 303 asks for a GET; 301 and 302 turn a POST into a GET.
    if (status == 303 || ((status == 301 || status == 302) && next.method == "POST")) {
        // A 303 that answers a HEAD keeps HEAD. 307 and 308 keep both method and body, so a POST
        // stays a POST with its body.
        if (next.method != "HEAD")
            next.method = "GET";
        next.body.clear();
    }
    return next;
}

} // namespace platform
