#pragma once

#include "platform/http_client.h"

#include <curl/curl.h>

namespace platform {

// Sorts libcurl's result codes into the few kinds that callers tell apart.
HttpErrorKind classifyCurlError(CURLcode code);

// True when no connection to the server came about (as opposed to one that broke off).
bool isUnreachable(CURLcode code);

} // namespace platform
