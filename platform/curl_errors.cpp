/*
 * Maps libcurl result codes to HttpErrorKind, and decides from a code and AnswerReceiver's
 * requestSent flag whether a request never reached the server.
 */
#include "platform/curl_errors.h"

namespace platform {

HttpErrorKind classifyCurlError(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpErrorKind::Timeout;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    // Codes of a connection broken off after it stood count as Connection too; isUnreachable tells
    // the two apart by requestSent.
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2_STREAM:
    case CURLE_PROXY:
        return HttpErrorKind::Connection;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
        return HttpErrorKind::Tls;
    // This covers CURLE_OK and the write error a callback causes by returning 0.
    default:
        return HttpErrorKind::Other;
    }
}

bool isUnreachable(CURLcode code, bool requestSent) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_PROXY:
        return true; // libcurl reports these only while connecting
    default:
        break;
    }
    // Once the request went out, a time-out or broken connection may have followed its arrival at
    // the server, so it is not counted as unreachable.
    if (requestSent)
        return false;
    // Before that, any time-out, connection or TLS failure means nothing was sent; other codes,
    // CURLE_OK among them, give false.
    const HttpErrorKind kind = classifyCurlError(code);
    return kind == HttpErrorKind::Timeout || kind == HttpErrorKind::Connection ||
           kind == HttpErrorKind::Tls;
}

} // namespace platform
