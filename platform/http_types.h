#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>

// What goes into a request and what comes back, apart from the client that carries it.
namespace platform {

// Proxy per URL scheme, as configured; an empty entry means a direct connection.
struct Proxies {
    QString http;
    QString https;
    QString forUrl(const QString& url) const;
};

namespace timeouts {
// Every request is bounded so that nothing waits forever on a silent peer.
inline constexpr std::chrono::seconds kConnect{10}, kRequest{30};
} // namespace timeouts

// A buffered answer body larger than this ends the request (HttpErrorKind::TooLarge): the REST
// service's JSON answers are small, and a broken or hostile server must not exhaust the memory.
inline constexpr qint64 kMaxAnswerSize = 8 * 1024 * 1024;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(QByteArray method, QString url)
        : method(std::move(method))
        , url(std::move(url)) {}

    QByteArray method = "GET";
    QString url;
    HttpHeaders headers;
    QByteArray body;
    QString proxy; // "" = direct connection, even when the environment sets proxies
    // Instead of `proxy`, the system's proxy settings (on Linux the httpProxy, httpsProxy and
    // no_proxy environment), for servers that are not configured in config.ini.
    bool systemProxy = false;
    std::chrono::milliseconds connectTimeout{timeouts::kConnect};
    // Bound on the whole request, redirects included (0 = unbounded).
    std::chrono::milliseconds totalTimeout{timeouts::kRequest};
    // Ends a transfer that receives less than stallMinBytesPerSecond for this long (0 = off).
    // Meant for long downloads, which cannot have a total bound.
    std::chrono::milliseconds stallTimeout{0};
    long stallMinBytesPerSecond = 1;
    qint64 maxBodySize = kMaxAnswerSize; // for send(); a stream's receiver sets its own bound
};

struct HttpResponse {
    long status = 0;
    HttpHeaders headers; // of the final answer (after redirects)
    QByteArray body;
    std::optional<QByteArray> header(QByteArrayView name) const; // case-insensitive, first match
};

enum class HttpErrorKind {
    Timeout,    // a bound expired (connect or whole request)
    Connection, // refused, unreachable, name not found, connection broken off
    Tls,        // handshake or certificate verification failed
    TooLarge,   // the answer exceeded the request's size bound ("Antwort zu groß")
    Other       // bad URL, aborted by the caller, anything else
};

struct HttpError {
    HttpErrorKind kind;
    QString message;
    // The request never went out because no connection came about: the name (of the server or
    // the proxy) was not found, the connection was refused, the proxy did not open the tunnel,
    // the connection or its TLS handshake timed out or failed. Asking the same server again
    // right away is pointless. A failure after the request was sent (a late or broken-off
    // answer) is not this: the server was there, and the next request may well be answered.
    bool unreachable = false;
};

struct HttpResult {
    std::optional<HttpError> error;
    HttpResponse response;
    bool ok() const { return !error; }
};

} // namespace platform
