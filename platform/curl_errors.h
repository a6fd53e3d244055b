#pragma once

#include "platform/http_types.h"

#include <curl/curl.h>

namespace platform {

// Sorts libcurl's result codes into the few kinds that callers tell apart.
HttpErrorKind classifyCurlError(CURLcode code);

// True when the failure means that no connection to the server came about, so that the request
// never went out. `requestSent`: libcurl had a connection standing (TLS handshake and proxy tunnel
// included) and was about to send the request on it. Only that tells a time-out while connecting
// from one while waiting for the answer, and a proxy that refused the tunnel (which libcurl
// reports like a broken-off connection) from a server that broke off its answer.
bool isUnreachable(CURLcode code, bool requestSent);

} // namespace platform
