#pragma once

#include "platform/http_client.h"

#include <curl/curl.h>

namespace platform {

// Sorts libcurl's result codes into the few kinds that callers tell apart.
HttpErrorKind classify_curl_error(CURLcode code);

} // namespace platform
