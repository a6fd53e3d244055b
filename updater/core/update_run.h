#pragma once

#include "updater/core/archive_download.h"
#include "updater/core/zip_extraction.h"

#include "platform/diagnostic_line.h"
#include "platform/file_operations.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class HttpClient;
}

namespace updater {

namespace status {
inline constexpr auto kChecking = "Überprüfung auf Updates...";
inline constexpr auto kConnecting = "Verbindung zum Update-Server...";
inline constexpr auto kDownloading = "Download des Updates...";
inline constexpr auto kInstalling = "Installation des Updates...";
inline constexpr auto kCompleted = "Update abgeschlossen. Anwendung wird neu gestartet...";
inline constexpr auto kFailed = "Fehler beim Herunterladen des Updates";
} // namespace status

// A status text with the progress bar's new value, or none to leave the bar as it is.
using StatusReport = std::function<void(const QString& message, std::optional<int> progress)>;

// What one update run needs from its surroundings.
struct UpdateRunContext {
    QString baseUrl;             // scheme and host of the release server
    QString installFolder;       // the working folder
    platform::RetryWindow retry; // how long a file in use is waited for
    DownloadLimits download;
    ExtractionLimits limits;
    StatusReport report;
    std::function<bool()> cancelled = [] { return false; };
    platform::DiagnosticSink diagnostic =
        platform::printDiagnostic; // where the reason of a failure is written
};

// Downloads the release archive into master.zip and installs it, reporting every step: the
// download's progress up to 50, "Installation des Updates..." at 50, the completion at 100.
// Any failure ends with "Fehler beim Herunterladen des Updates" at 0 and returns false; then the
// main program must not be started.
bool download_and_install_update(platform::HttpClient& client, const UpdateRunContext& context);

} // namespace updater
