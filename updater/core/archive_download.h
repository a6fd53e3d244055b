#pragma once

#include <QString>

#include <functional>

namespace platform {
class HttpClient;
}

namespace updater {

inline constexpr auto kArchiveUrlPath = "/zalvo_dashboard_release/archive/master.zip";
inline constexpr qsizetype kDownloadChunkSize = 4096;

enum class DownloadResult {
    Complete,        // as many bytes as Content-Length announced are in the file
    NoContentLength, // the answer announced no (usable) length; the file was not touched
    Failed,          // connection, transfer or file error; a partial file may remain
    Cancelled,
};

struct DownloadOutcome {
    DownloadResult result;
    QString detail; // the reason of a failure, for the diagnostic output
};

// Streams the answer of a GET to `url` into `filePath` in chunks of kDownloadChunkSize bytes,
// however the network hands the bytes over, and after each chunk reports the integer part of
// 50 × bytes written ÷ Content-Length. The file is created (truncated) only once the answer has
// announced its length. A direct connection (no proxy), TLS verified, the status not examined.
// `cancelled` is polled between pieces of the transfer.
DownloadOutcome download_archive(platform::HttpClient& client, const QString& url,
                                 const QString& filePath, const std::function<void(int)>& progress,
                                 const std::function<bool()>& cancelled);

} // namespace updater
