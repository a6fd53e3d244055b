#pragma once

#include "platform/http_types.h"

#include <optional>

// Which redirects a request follows. Never one from HTTPS to plain HTTP: the token and the
// release archive would then travel unprotected (the client tells libcurl so, too).
namespace platform {

inline constexpr int kMaxRedirects = 30;

// A request without a body and without an Authorization header follows redirects anywhere, and
// libcurl may follow them itself. Any other one follows them only within its origin (scheme,
// host and port), so that neither the body nor the credential reaches another server.
bool followsRedirectsAnywhere(const HttpRequest& request);

bool isRedirectStatus(long status);

// The request that follows `hop` after the redirect answer `status` pointing to `location`, or
// nothing when the redirect is not to be followed: the answer then stands as it is.
std::optional<HttpRequest> redirectedRequest(const HttpRequest& hop, long status,
                                             const QString& location);

} // namespace platform
