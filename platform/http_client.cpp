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
    bool headDelivered = false;
    bool aborted = false;

    bool deliverHead() {
        headDelivered = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        return !onHead || (*onHead)(response);
    }

    static size_t onHeaderLine(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
        if (line.startsWith("HTTP/")) {
            transfer->response.headers.clear(); // a new answer (redirect, 100 Continue)
        } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
            transfer->response.headers.append(
                {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        return size * count;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const size_t length = size * count;
        if (!transfer->headDelivered && !transfer->deliverHead()) {
            transfer->aborted = true;
            return 0;
        }
        const QByteArrayView piece(data, qsizetype(length));
        if (transfer->onData) {
            if (!(*transfer->onData)(piece)) {
                transfer->aborted = true;
                return 0;
            }
        } else {
            transfer->response.body.append(piece);
        }
        return length;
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

HttpResult HttpClient::perform(const HttpRequest& request, Transfer& transfer) {
    CURL* curl = m_handle->curl.get();
    if (!curl)
        return {HttpError{HttpErrorKind::Other, "libcurl konnte nicht gestartet werden"}, {}};
    // Reset drops the previous request's options but keeps the open connections.
    curl_easy_reset(curl);
    transfer.curl = curl;

    const QByteArray url = request.url.toUtf8();
    const QByteArray proxy = request.proxy.toUtf8();
    const Slist headers = buildHeaderList(request.headers);
    m_handle->errorBuffer[0] = '\0';

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_handle->errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may never downgrade an HTTPS request to plain HTTP: the token and the release
    // archive would then travel unprotected.
    const bool secure = request.url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 30L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.totalTimeout.count()));
    if (request.stallTimeout.count() > 0) {
        const auto seconds = std::max<long>(
            1, long(std::chrono::ceil<std::chrono::seconds>(request.stallTimeout).count()));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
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
    if (code != CURLE_OK) {
        const QString detail = transfer.aborted ? QStringLiteral("Übertragung abgebrochen")
                               : m_handle->errorBuffer[0]
                                   ? QString::fromUtf8(m_handle->errorBuffer)
                                   : QString::fromUtf8(curl_easy_strerror(code));
        result.error =
            HttpError{transfer.aborted ? HttpErrorKind::Other : classify_curl_error(code), detail};
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    result.response = transfer.response;
    return result;
}

} // namespace platform
