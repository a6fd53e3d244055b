#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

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
    // No connection to the server could be made at all (name not found, refused, unreachable,
    // TLS handshake, time-out): asking the same server again right away is pointless.
    bool unreachable = false;
};

struct HttpResult {
    std::optional<HttpError> error;
    HttpResponse response;
    bool ok() const { return !error; }
};

// Blocking HTTP(S) client on one libcurl easy handle, reused across requests so that
// connections are kept alive. Not thread-safe: one client per thread. TLS is verified.
// Redirects are followed, never from HTTPS to HTTP; a request that carries a body or an
// Authorization header follows them only within its origin (scheme, host and port), so neither
// the body nor the credential reaches another server; a redirect elsewhere is returned as the
// answer. Nothing about a request (headers included) is ever logged.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResult send(const HttpRequest& request);

    // Streaming: onHead(head) once before the body (status and headers; return false to abort);
    // onData(bytes) for each piece received (return false to abort). The result's body is empty.
    HttpResult stream(const HttpRequest& request,
                      const std::function<bool(const HttpResponse& head)>& onHead,
                      const std::function<bool(QByteArrayView data)>& onData);

private:
    struct Transfer;
    HttpResult perform(const HttpRequest& request, Transfer& transfer);
    HttpResult performOnce(const HttpRequest& request, bool followRedirects,
                           std::optional<std::chrono::milliseconds> totalTimeout,
                           Transfer& transfer);

    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace platform
