#pragma once

#include "platform/http_types.h"

#include <QByteArrayView>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

struct AnswerReceiver;

// Blocking HTTP(S) client on one libcurl easy handle, reused across requests so that
// connections are kept alive. Not thread-safe: one client per thread. TLS is verified.
// Redirects are followed as platform/redirect_policy.h says: never from HTTPS to HTTP, and a
// request that carries a body or a credential only within its origin; a redirect elsewhere is
// returned as the answer. Nothing about a request (headers included) is ever logged.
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
    HttpResult perform(const HttpRequest& request, AnswerReceiver& receiver);
    HttpResult performOnce(const HttpRequest& request, bool followRedirects,
                           std::optional<std::chrono::milliseconds> totalTimeout,
                           AnswerReceiver& receiver);

    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace platform
