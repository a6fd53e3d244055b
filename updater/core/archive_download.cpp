#include "updater/core/archive_download.h"

#include "updater/core/chunked_file_writer.h"

#include "platform/http_client.h"

#include <optional>

namespace updater {
namespace {

std::optional<qint64> content_length(const platform::HttpResponse& head) {
    const std::optional<QByteArray> value = head.header("Content-Length");
    if (!value)
        return std::nullopt;
    bool ok = false;
    const qint64 length = value->trimmed().toLongLong(&ok);
    if (!ok || length < 0)
        return std::nullopt;
    return length;
}

} // namespace

DownloadOutcome downloadArchive(platform::HttpClient& client, const QString& url,
                                const QString& filePath, const std::function<void(int)>& progress,
                                const std::function<bool()>& cancelled,
                                const DownloadLimits& limits) {
    platform::HttpRequest request;
    request.url = url;
    request.systemProxy = true; // config.ini's proxies are for the REST service only
    request.connectTimeout = platform::timeouts::kConnect;
    // An archive may take long on a slow line, so only a (nearly) stalled transfer ends it.
    request.totalTimeout = std::chrono::milliseconds{0};
    request.stallTimeout = limits.stallWindow;
    request.stallMinBytesPerSecond = limits.minBytesPerSecond;

    std::optional<qint64> total;
    qint64 received = 0;
    std::optional<DownloadOutcome> stopped;
    ChunkedFileWriter writer(filePath, kDownloadChunkSize, [&](qint64 written) {
        progress(static_cast<int>(50 * written / *total));
    });

    const auto onHead = [&](const platform::HttpResponse& head) {
        total = content_length(head);
        if (!total) {
            stopped = DownloadOutcome{DownloadResult::NoContentLength,
                                      QStringLiteral("Die Antwort hat keine Content-Length.")};
            return false;
        }
        if (*total > limits.maxSize) {
            stopped = DownloadOutcome{
                DownloadResult::Failed,
                QStringLiteral("Antwort zu groß: Content-Length %1 Bytes").arg(*total)};
            return false;
        }
        if (!writer.open()) {
            stopped = DownloadOutcome{DownloadResult::Failed, writer.errorString()};
            return false;
        }
        return true;
    };
    const auto onData = [&](QByteArrayView data) {
        if (cancelled()) {
            stopped = DownloadOutcome{DownloadResult::Cancelled, {}};
            return false;
        }
        received += data.size();
        if (received > *total) {
            stopped =
                DownloadOutcome{DownloadResult::Failed,
                                QStringLiteral("Antwort zu groß: mehr Daten als angekündigt")};
            return false;
        }
        if (!writer.add(data)) {
            stopped = DownloadOutcome{DownloadResult::Failed, writer.errorString()};
            return false;
        }
        return true;
    };

    const platform::HttpResult result = client.stream(request, onHead, onData);
    if (stopped)
        return *stopped;
    if (!result.ok())
        return {DownloadResult::Failed, result.error->message};
    if (!total)
        return {DownloadResult::Failed, QStringLiteral("keine Antwort")};
    if (!writer.finish())
        return {DownloadResult::Failed, writer.errorString()};
    if (writer.written() != *total) {
        return {DownloadResult::Failed,
                QStringLiteral("%1 von %2 Bytes erhalten").arg(writer.written()).arg(*total)};
    }
    return {DownloadResult::Complete, {}};
}

} // namespace updater
