#pragma once

#include <QString>

namespace platform {

// Environment variable that points both programs at another release server (scheme and host),
// e.g. a test server of the office.
inline constexpr auto kUpdateUrlVariable = "DASHBOARD_UPDATE_URL";

// Scheme and host of the release server, without a trailing "/": the environment override when it
// is set and not empty, otherwise the build's default.
QString updateBaseUrl();

} // namespace platform
