/*
 * Connects one libcurl transfer to an AnswerReceiver: attachTo registers static callbacks that
 * recover the receiver from the user pointer and forward to its members. Header lines collect in
 * response.headers until the first body piece, which first hands the head to onHead; body pieces
 * then go to onData or are buffered within maxBodySize. A callback stops the transfer by returning
 * 0 and leaves the reason in aborted or failure, for the caller to read once libcurl returns.
 */
#include "platform/answer_receiver.h"

namespace platform {

void AnswerReceiver::attachTo(CURL* handle) {
    curl = handle;
    // Reset here so that requestSent speaks only of the transfer that follows.
    requestSent = false;
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &AnswerReceiver::onHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AnswerReceiver::onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &AnswerReceiver::onRequestReady);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, this);
}

void AnswerReceiver::restart() {
    // headDelivered is not reset, so the head receiver is still called at most once across
    // redirects.
    response = HttpResponse();
    headerBytes = 0;
}

bool AnswerReceiver::deliverHead() {
    headDelivered = true;
    // The status is taken from libcurl rather than parsed from the status line.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    return !onHead || (*onHead)(response);
}

void AnswerReceiver::tooLarge() {
    failure = HttpError{HttpErrorKind::TooLarge, QStringLiteral("Antwort zu groß")};
}

void AnswerReceiver::exceptionCaught(const char* what) {
    failure = HttpError{HttpErrorKind::Other, QString::fromUtf8(what)};
}

size_t AnswerReceiver::headerLine(char* data, size_t length) {
    headerBytes += qint64(length);
    // Counts every head line since the last restart, status lines included, so the cap covers all
    // heads received since then.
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

size_t AnswerReceiver::body(char* data, size_t length) {
    // The head is delivered on the first body piece, so an answer without a body leaves
    // headDelivered false here.
    if (!headDelivered && !deliverHead()) {
        aborted = true;
        return 0;
    }
    const QByteArrayView piece(data, qsizetype(length));
    if (onData) {
        // Returning 0 makes libcurl end the transfer with a write error; aborted tells the caller
        // that a receiver asked for it.
        if (!(*onData)(piece)) {
            aborted = true;
            return 0;
        }
        return length;
    }
    // Checked before appending: with maxBodySize 10, 8 bytes held and a piece of 3 fail, and the 3
    // are not kept.
    if (response.body.size() + piece.size() > maxBodySize) {
        tooLarge();
        return 0;
    }
    response.body.append(piece);
    return length;
}

// libcurl is C: nothing may be thrown through it. A failure here ends the transfer through the
// return value and is reported as the request's error.
template <typename Step> size_t AnswerReceiver::guarded(void* self, Step step) {
    auto* receiver = static_cast<AnswerReceiver*>(self);
    try {
        return step(*receiver);
    } catch (const std::exception& error) {
        receiver->exceptionCaught(error.what());
    } catch (...) {
        receiver->exceptionCaught("unbekannter Fehler");
    }
    // 0 from a data callback tells libcurl to end the transfer.
    return 0;
}

size_t AnswerReceiver::onHeaderLine(char* data, size_t size, size_t count, void* self) {
    // libcurl passes each piece as size times count bytes.
    return guarded(self, [&](AnswerReceiver& r) { return r.headerLine(data, size * count); });
}

size_t AnswerReceiver::onBody(char* data, size_t size, size_t count, void* self) {
    return guarded(self, [&](AnswerReceiver& r) { return r.body(data, size * count); });
}

// Called once the connection stands (TLS handshake and proxy tunnel included), or a kept-alive
// one is taken again, right before the request is sent on it.
int AnswerReceiver::onRequestReady(void* self, char*, char*, int, int) {
    static_cast<AnswerReceiver*>(self)->requestSent = true;
    return CURL_PREREQFUNC_OK;
}

} // namespace platform
