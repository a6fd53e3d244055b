/*
 * Sends HTTP(S) requests through one reused libcurl easy handle, either buffering the answer or
 * streaming it to callbacks. send and stream both pass an AnswerReceiver to perform. perform
 * decides whether libcurl may follow redirects itself, or whether each hop is checked against the
 * redirect policy and resent by hand under one shared deadline. performOnce resets the handle,
 * sets every option for a single transfer and runs it. It then turns the receiver's state or
 * libcurl's code into an HttpError.
 */
#include "platform/http_client.h"

#include "platform/answer_receiver.h"
#include "platform/curl_errors.h"
#include "platform/redirect_policy.h"

#include <curl/curl.h>

namespace platform {

namespace {

// The static local makes curl_global_init run only once, when the first client is created in the
// process.
void initCurlOnce() {
    // Thread-safe one-time initialisation; never cleaned up, the process end does that.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)init;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// Turns each header pair into one curl_slist line; the caller owns the list through Slist, which
// frees it.
Slist buildHeaderList(const HttpHeaders& headers) {
    curl_slist* list = nullptr;
    bool hasExpect = false;
    for (const auto& [name, value] : headers) {
        // An Expect header given by the caller is kept as it is; only when none is given is the
        // empty one added below.
        hasExpect = hasExpect || name.compare("Expect", Qt::CaseInsensitive) == 0;
        // "Name;" is curl's way of sending a header with an empty value.
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        list = curl_slist_append(list, line.constData());
    }
    if (!hasExpect) // no "100-continue" round trip before a body
        list = curl_slist_append(list, "Expect:");
    return Slist(list);
}

// GET and HEAD send no body. Every other method sends request.body, with POST set through
// CURLOPT_POST and any other method as a custom request.
void setMethodAndBody(CURL* curl, const HttpRequest& request) {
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
        // libcurl does not copy POSTFIELDS, so request.body must stay alive until
        // curl_easy_perform returns.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    }
}

void setBounds(CURL* curl, const HttpRequest& request, std::chrono::milliseconds total) {
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(total.count()));
    // For a stall timeout of 1500 ms the low-speed time becomes ceil(1.5) = 2 seconds. A rate
    // below 1 byte per second is raised to 1.
    if (request.stallTimeout.count() > 0) {
        const auto seconds = std::max<long>(
            1, long(std::chrono::ceil<std::chrono::seconds>(request.stallTimeout).count()));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT,
                         std::max(1L, request.stallMinBytesPerSecond));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
    }
}

} // namespace

struct HttpClient::Handle {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl{nullptr, &curl_easy_cleanup};
    // libcurl writes its error text here during a transfer, so the buffer lives as long as the
    // handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

HttpClient::HttpClient()
    : m_handle(std::make_unique<Handle>()) {
    initCurlOnce();
    // A failed curl_easy_init leaves a null handle; performOnce then reports an error instead of
    // using it.
    m_handle->curl.reset(curl_easy_init());
}

HttpClient::~HttpClient() = default;

HttpResult HttpClient::send(const HttpRequest& request) {
    AnswerReceiver receiver;
    return perform(request, receiver);
}

HttpResult HttpClient::stream(const HttpRequest& request,
                              const std::function<bool(const HttpResponse&)>& onHead,
                              const std::function<bool(QByteArrayView)>& onData) {
    AnswerReceiver receiver;
    receiver.onHead = &onHead;
    receiver.onData = &onData;
    HttpResult result = perform(request, receiver);
    if (result.ok() && !receiver.headDelivered) // an empty body still has a head
        receiver.deliverHead();
    // Copied again after the head may have been delivered here, so the result carries the
    // receiver's final state.
    result.response = receiver.response;
    return result;
}

HttpResult HttpClient::perform(const HttpRequest& request, AnswerReceiver& receiver) {
    using Clock = std::chrono::steady_clock;
    // With totalTimeout 0 no deadline is checked, and libcurl gets 0 as its timeout, which it
    // takes as no limit.
    const bool bounded = request.totalTimeout.count() > 0;
    const Clock::time_point deadline = Clock::now() + request.totalTimeout;
    // A GET or HEAD without a body or credential is followed by libcurl itself, within its
    // MAXREDIRS and REDIR_PROTOCOLS settings.
    if (followsRedirectsAnywhere(request))
        return performOnce(request, true, std::nullopt, receiver);

    // Followed by hand, so that a redirect to another origin is not followed at all.
    HttpRequest hop = request;
    for (int redirects = 0;; ++redirects) {
        std::optional<std::chrono::milliseconds> remaining;
        if (bounded) {
            // Each hop gets what is left of one shared deadline: with 30000 ms and a first hop of
            // 12000 ms, the second hop may take 18000 ms.
            remaining =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The server has answered an earlier hop: it is there, only slow.
            if (remaining->count() <= 0)
                return {
                    HttpError{HttpErrorKind::Timeout, QStringLiteral("Zeitlimit überschritten")},
                    receiver.response};
        }
        HttpResult result = performOnce(hop, false, remaining, receiver);
        // A failure, a non-redirect answer or the redirect limit ends the loop with the current
        // hop's answer, so at most kMaxRedirects redirects are followed.
        if (!result.ok() || !isRedirectStatus(result.response.status) || redirects >= kMaxRedirects)
            return result;
        char* location = nullptr;
        // libcurl reports the redirect's target even though FOLLOWLOCATION is off. The pointer
        // belongs to the handle and is used before the next transfer.
        curl_easy_getinfo(m_handle->curl.get(), CURLINFO_REDIRECT_URL, &location);
        if (!location)
            return result;
        std::optional<HttpRequest> next =
            redirectedRequest(hop, result.response.status, QString::fromUtf8(location));
        if (!next)
            return result; // the body and the credential stay with the server they were meant for
        hop = std::move(*next);
        receiver.restart();
    }
}

HttpResult HttpClient::performOnce(const HttpRequest& request, bool followRedirects,
                                   std::optional<std::chrono::milliseconds> totalTimeout,
                                   AnswerReceiver& receiver) {
    CURL* curl = m_handle->curl.get();
    if (!curl)
        return {HttpError{HttpErrorKind::Other, "libcurl konnte nicht gestartet werden"}, {}};
    // Reset drops the previous request's options but keeps the open connections.
    curl_easy_reset(curl);
    receiver.attachTo(curl);
    receiver.maxBodySize = request.maxBodySize;

    // url, proxy and headers stay alive until curl_easy_perform returns; libcurl keeps a pointer
    // to the header list, not a copy.
    const QByteArray url = request.url.toUtf8();
    const QByteArray proxy = request.proxy.toUtf8();
    const Slist headers = buildHeaderList(request.headers);
    // Cleared first, so a buffer that is still empty after the transfer means libcurl left no
    // message, and curl_easy_strerror is used instead.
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
    // Only HTTP and HTTPS are allowed at all, and an https request may be redirected only to
    // https.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    const bool secure = request.url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(kMaxRedirects));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // A hop's remaining time, when given, replaces the request's own total bound.
    setBounds(curl, request, totalTimeout.value_or(request.totalTimeout));
    setMethodAndBody(curl, request);

    const CURLcode code = curl_easy_perform(curl);
    HttpResult result;
    // The receiver's recorded failure comes first, then a caller's abort, and only then libcurl's
    // own code.
    if (receiver.failure) {
        result.error = receiver.failure;
    } else if (receiver.aborted) {
        result.error = HttpError{HttpErrorKind::Other, QStringLiteral("Übertragung abgebrochen")};
    } else if (code != CURLE_OK) {
        const QString detail = m_handle->errorBuffer[0]
                                   ? QString::fromUtf8(m_handle->errorBuffer)
                                   : QString::fromUtf8(curl_easy_strerror(code));
        result.error =
            HttpError{classifyCurlError(code), detail, isUnreachable(code, receiver.requestSent)};
    }
    // The status is read even after an error, so a failed result still carries any status the
    // server sent.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &receiver.response.status);
    result.response = receiver.response;
    return result;
}

} // namespace platform
