#pragma once

#include "platform/diagnostic_line.h"

#include <QString>

#include <chrono>
#include <optional>

namespace platform {
class HttpClient;
}

namespace update {

inline constexpr auto kLatestReleasePath =
    "/api/v1/repos/Kerbo/zalvo_dashboard_release/releases/latest";

// The start of the main program waits for this query, so the whole of it is bounded tightly.
inline constexpr std::chrono::seconds kCheckTimeout{5};

// Plain text order by character code: the first differing character decides, and a text sorts
// after every text it begins with. Deliberately no numeric reading: "1.10" sorts before "1.9".
bool sortsAfter(const QString& latest, const QString& installed);

// Asks the release server (scheme and host in `baseUrl`) for the latest release and returns its
// tag when it sorts after `installedVersion`. Without an installed version nothing is offered and
// nothing is asked. A status other than 200 ends silently; a failed request or an unusable answer
// is reported as "Fehler beim Überprüfen auf Updates: <error>". The query goes through the
// system's proxy settings (config.ini's proxies are for the REST service only) and ends after
// `bound` in all, whatever the server sends. Never throws.
std::optional<QString>
check_for_updates(platform::HttpClient& client, const QString& baseUrl,
                  const std::optional<QString>& installedVersion,
                  const platform::DiagnosticSink& say = platform::printDiagnostic,
                  std::chrono::milliseconds bound = kCheckTimeout);

} // namespace update
