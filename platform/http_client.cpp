#include "platform/http_client.h"

#include "platform/curl_errors.h"

#include <QUrl>

#include <curl/curl.h>

namespace platform {

namespace {

void initCurlOnce() {
    // Thread-safe one-time initialisation; never cleaned up, the process end does that.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)init;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

Slist buildHeaderList(const HttpHeaders& headers) {
    curl_slist* list = nullptr;
    bool hasExpect = false;
    for (const auto& [name, value] : headers) {
        hasExpect = hasExpect || name.compare("Expect", Qt::CaseInsensitive) == 0;
        // "Name;" is curl's way of sending a header with an empty value.
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        list = curl_slist_append(list, line.constData());
    }
    if (!hasExpect) // no "100-continue" round trip before a body
        list = curl_slist_append(list, "Expect:");
    return Slist(list);
}

} // namespace

QString Proxies::forUrl(const QString& url) const {
    const QString scheme = QUrl(url).scheme().toLower();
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

struct HttpClient::Handle {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl{nullptr, &curl_easy_cleanup};
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Transfer {
    CURL* curl = nullptr;
    HttpResponse response;
    const std::function<bool(const HttpResponse&)>* onHead = nullptr;
    const std::function<bool(QByteArrayView)>* onData = nullptr;
    qint64 maxBodySize = kMaxAnswerSize; // only for a buffered body
    qint64 headerBytes = 0;
    bool headDelivered = false;
    bool aborted = false;             // a receiver asked to stop
    std::optional<HttpError> failure; // why a callback ended the transfer

    void restart() { // a redirect is followed: the next answer starts afresh
        response = HttpResponse();
        headerBytes = 0;
    }

    bool deliverHead() {
        headDelivered = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        return !onHead || (*onHead)(response);
    }

    void tooLarge() {
        failure = HttpError{HttpErrorKind::TooLarge, QStringLiteral("Antwort zu groß")};
    }

    // libcurl is C: nothing may be thrown through it. A failure here ends the transfer through
    // the return value and is reported as the request's error.
    void exceptionCaught(const char* what) {
        failure = HttpError{HttpErrorKind::Other, QString::fromUtf8(what)};
    }

    size_t headerLine(char* data, size_t length) {
        headerBytes += qint64(length);
        if (headerBytes > kMaxAnswerSize) {
            tooLarge();
            return 0;
        }
        const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
        if (line.startsWith("HTTP/")) {
            response.headers.clear(); // a new answer (redirect, 100 Continue)
        } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
            response.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        return length;
    }

    size_t body(char* data, size_t length) {
        if (!headDelivered && !deliverHead()) {
            aborted = true;
            return 0;
        }
        const QByteArrayView piece(data, qsizetype(length));
        if (onData) {
            if (!(*onData)(piece)) {
                aborted = true;
                return 0;
            }
            return length;
        }
        if (response.body.size() + piece.size() > maxBodySize) {
            tooLarge();
            return 0;
        }
        response.body.append(piece);
        return length;
    }

    template <typename Step> static size_t guarded(void* self, Step step) {
        auto* transfer = static_cast<Transfer*>(self);
        try {
            return step(*transfer);
        } catch (const std::exception& error) {
            transfer->exceptionCaught(error.what());
        } catch (...) {
            transfer->exceptionCaught("unbekannter Fehler");
        }
        return 0;
    }

    static size_t onHeaderLine(char* data, size_t size, size_t count, void* self) {
        return guarded(self, [&](Transfer& t) { return t.headerLine(data, size * count); });
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        return guarded(self, [&](Transfer& t) { return t.body(data, size * count); });
    }
};

HttpClient::HttpClient()
    : m_handle(std::make_unique<Handle>()) {
    initCurlOnce();
    m_handle->curl.reset(curl_easy_init());
}

HttpClient::~HttpClient() = default;

HttpResult HttpClient::send(const HttpRequest& request) {
    Transfer transfer;
    return perform(request, transfer);
}

HttpResult HttpClient::stream(const HttpRequest& request,
                              const std::function<bool(const HttpResponse&)>& onHead,
                              const std::function<bool(QByteArrayView)>& onData) {
    Transfer transfer;
    transfer.onHead = &onHead;
    transfer.onData = &onData;
    HttpResult result = perform(request, transfer);
    if (result.ok() && !transfer.headDelivered) // an empty body still has a head
        transfer.deliverHead();
    result.response = transfer.response;
    return result;
}

namespace {

bool carriesCredentialOrBody(const HttpRequest& request) {
    if (request.method != "GET" && request.method != "HEAD")
        return true;
    for (const auto& header : request.headers) {
        if (header.first.compare("Authorization", Qt::CaseInsensitive) == 0)
            return true;
    }
    return !request.body.isEmpty();
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const auto defaultPort = [](const QUrl& url) {
        return url.port(url.scheme().compare("https", Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

constexpr int kMaxRedirects = 30;

} // namespace

HttpResult HttpClient::perform(const HttpRequest& request, Transfer& transfer) {
    using Clock = std::chrono::steady_clock;
    const bool bounded = request.totalTimeout.count() > 0;
    const Clock::time_point deadline = Clock::now() + request.totalTimeout;
    if (!carriesCredentialOrBody(request))
        return performOnce(request, true, std::nullopt, transfer);

    // Followed by hand, so that a redirect to another origin is not followed at all.
    HttpRequest hop = request;
    for (int redirects = 0;; ++redirects) {
        std::optional<std::chrono::milliseconds> remaining;
        if (bounded) {
            remaining =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (remaining->count() <= 0)
                return {HttpError{HttpErrorKind::Timeout, QStringLiteral("Zeitlimit überschritten"),
                                  true},
                        transfer.response};
        }
        HttpResult result = performOnce(hop, false, remaining, transfer);
        const long status = result.response.status;
        const bool redirect =
            status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (!result.ok() || !redirect || redirects >= kMaxRedirects)
            return result;
        char* location = nullptr;
        curl_easy_getinfo(m_handle->curl.get(), CURLINFO_REDIRECT_URL, &location);
        if (!location)
            return result;
        const QUrl from(hop.url);
        const QUrl to(QString::fromUtf8(location));
        if (!to.isValid() || !sameOrigin(from, to))
            return result; // the body and the credential stay with the server they were meant for
        hop.url = to.toString(QUrl::FullyEncoded);
        // As libcurl and browsers do: 303 asks for a GET; 301 and 302 turn a POST into a GET.
        if (status == 303 || ((status == 301 || status == 302) && hop.method == "POST")) {
            if (hop.method != "HEAD")
                hop.method = "GET";
            hop.body.clear();
        }
        transfer.restart();
    }
}

HttpResult HttpClient::performOnce(const HttpRequest& request, bool followRedirects,
                                   std::optional<std::chrono::milliseconds> totalTimeout,
                                   Transfer& transfer) {
    CURL* curl = m_handle->curl.get();
    if (!curl)
        return {HttpError{HttpErrorKind::Other, "libcurl konnte nicht gestartet werden"}, {}};
    // Reset drops the previous request's options but keeps the open connections.
    curl_easy_reset(curl);
    transfer.curl = curl;
    transfer.maxBodySize = request.maxBodySize;

    const QByteArray url = request.url.toUtf8();
    const QByteArray proxy = request.proxy.toUtf8();
    const Slist headers = buildHeaderList(request.headers);
    m_handle->errorBuffer[0] = '\0';

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Not setting a proxy leaves libcurl to the environment's proxy settings.
    if (!request.systemProxy) {
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
        // The given proxy applies to every host: the environment's no_proxy has no say either.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_handle->errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may never downgrade an HTTPS request to plain HTTP: the token and the release
    // archive would then travel unprotected.
    const bool secure = request.url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(kMaxRedirects));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     long(totalTimeout.value_or(request.totalTimeout).count()));
    if (request.stallTimeout.count() > 0) {
        const auto seconds = std::max<long>(
            1, long(std::chrono::ceil<std::chrono::seconds>(request.stallTimeout).count()));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT,
                         std::max(1L, request.stallMinBytesPerSecond));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
    }

    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        if (request.method == "POST")
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.constData());
        // Always set, also when empty: otherwise curl would read the body from stdin.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    }

    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transfer::onHeaderLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    HttpResult result;
    if (transfer.failure) {
        result.error = transfer.failure;
    } else if (code != CURLE_OK) {
        const QString detail = transfer.aborted ? QStringLiteral("Übertragung abgebrochen")
                               : m_handle->errorBuffer[0]
                                   ? QString::fromUtf8(m_handle->errorBuffer)
                                   : QString::fromUtf8(curl_easy_strerror(code));
        result.error = transfer.aborted
                           ? HttpError{HttpErrorKind::Other, detail}
                           : HttpError{classifyCurlError(code), detail, isUnreachable(code)};
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    result.response = transfer.response;
    return result;
}

} // namespace platform
