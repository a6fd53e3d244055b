#pragma once

#include "platform/http_types.h"

#include <curl/curl.h>

#include <functional>
#include <optional>

namespace platform {

// Takes one answer from libcurl's callbacks: the head lines, then the body, either handed piece
// by piece to a stream's receivers or buffered up to the request's size cap. The head lines are
// capped too, so that a broken or hostile server cannot fill the memory either way. It also
// notes whether the request went out at all, that is whether a connection came about.
struct AnswerReceiver {
    using HeadReceiver = std::function<bool(const HttpResponse& head)>;
    using DataReceiver = std::function<bool(QByteArrayView data)>;

    // Points libcurl's header, body and pre-request callbacks at this receiver.
    void attachTo(CURL* handle);
    // A redirect is followed: the next answer starts afresh.
    void restart();
    // Hands the status and headers to the stream's head receiver (once).
    bool deliverHead();

    CURL* curl = nullptr;
    HttpResponse response;
    const HeadReceiver* onHead = nullptr; // both null: the body is buffered in `response`
    const DataReceiver* onData = nullptr;
    qint64 maxBodySize = kMaxAnswerSize; // only for a buffered body
    qint64 headerBytes = 0;
    bool headDelivered = false;
    bool aborted = false;             // a receiver asked to stop
    bool requestSent = false;         // the connection stood and the request was about to go out
    std::optional<HttpError> failure; // why a callback ended the transfer

private:
    void tooLarge();
    void exceptionCaught(const char* what);
    size_t headerLine(char* data, size_t length);
    size_t body(char* data, size_t length);

    template <typename Step> static size_t guarded(void* self, Step step);
    static size_t onHeaderLine(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static int onRequestReady(void* self, char* serverIp, char* localIp, int serverPort,
                              int localPort);
};

} // namespace platform
