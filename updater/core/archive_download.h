#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace platform {
class HttpClient;
}

namespace updater {

inline constexpr auto kArchiveUrlPath = "/zalvo_dashboard_release/archive/master.zip";
inline constexpr qsizetype kDownloadChunkSize = 4096;

// What ends a download that goes wrong slowly. Tests shorten the window.
struct DownloadLimits {
    std::chrono::milliseconds stallWindow{30000}; // less than minBytesPerSecond for this long
    long minBytesPerSecond = 1024;
    qint64 maxSize = qint64(2) * 1024 * 1024 * 1024; // a larger Content-Length is refused
};

enum class DownloadResult {
    Complete,        // as many bytes as Content-Length announced are in the file
    NoContentLength, // the answer announced no (usable) length; the file was not touched
    Failed,          // connection or transfer error (a partial file may remain) or a file that
                     // could not be written (removed again, see detail)
    Cancelled,
};

struct DownloadOutcome {
    DownloadResult result;
    QString detail; // the reason of a failure, for the diagnostic output
};

// Streams the answer of a GET to `url` into `filePath` in chunks of kDownloadChunkSize bytes,
// however the network hands the bytes over, and after each chunk reports the integer part of
// 50 × bytes written ÷ Content-Length. The file is created (truncated) only once the answer has
// announced its length, and never grows beyond it; a length over `limits.maxSize` is refused
// before anything is written. Through the system's proxy settings, TLS verified, the status not
// examined. A transfer slower than the limits' rate for their whole window fails.
// `cancelled` is polled between pieces of the transfer.
DownloadOutcome downloadArchive(platform::HttpClient& client, const QString& url,
                                const QString& filePath, const std::function<void(int)>& progress,
                                const std::function<bool()>& cancelled,
                                const DownloadLimits& limits = {});

} // namespace updater
