/*
 * Downloads the update archive by streaming one HTTP GET through the client and passing the body
 * to a ChunkedFileWriter. The head callback checks Content-Length and only then creates the file;
 * the data callback polls for cancellation, counts bytes against the announced length and hands
 * each piece to the writer, whose per-chunk callback reports progress from 0 to 50. A callback
 * that stops the transfer records its reason in `stopped`, which wins over the client's result.
 * Afterwards the writer is finished and the written count is compared with the length.
 */
#include "updater/core/archive_download.h"

#include "updater/core/chunked_file_writer.h"

#include "platform/http_client.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <optional>

namespace updater {
namespace {

// Surrounding whitespace is ignored; a value that is not a number or is negative, such as "abc" or
// "-5", counts as no length.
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

// Why the archive could not be written, in German (the system's own text may be English, or
// "Unknown error" when a write stopped short at a full disk without an error code). The partial
// file is removed: on a full disk it only takes the space that everything else needs.
DownloadOutcome writeFailure(ChunkedFileWriter& writer, const QString& filePath, qint64 total) {
    // Error and text are read before discard, whose close and remove may replace them.
    const QFileDevice::FileError error = writer.error();
    const QString reason = writer.errorString();
    writer.discard();
    // Measured after discard, so the space of the partial file is already free again.
    // bytesAvailable gives -1 when it cannot tell, and the free-space test then does not apply.
    const qint64 free = QStorageInfo(QFileInfo(filePath).absolutePath()).bytesAvailable();
    // Example: total 100 MB, 40 MB free: the message says the disk is full even when the error
    // code is not ResourceError.
    if (error == QFileDevice::ResourceError || (free >= 0 && free < total)) {
        return {DownloadResult::Failed,
                QStringLiteral("Auf dem Datenträger ist nicht genug Platz für das Update "
                               "(%1 Bytes); der unvollständige Download wurde gelöscht.")
                    .arg(total)};
    }
    return {DownloadResult::Failed,
            QStringLiteral("Das Update kann nicht in %1 gespeichert werden (%2); der "
                           "unvollständige Download wurde gelöscht.")
                .arg(QDir::toNativeSeparators(filePath), reason)};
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

    // Stays empty until the head arrives; the writer's callback may still dereference it, because
    // the file is opened only after a length has been set.
    std::optional<qint64> total;
    qint64 received = 0;
    std::optional<DownloadOutcome> stopped;
    ChunkedFileWriter writer(filePath, kDownloadChunkSize, [&](qint64 written) {
        // Example: total 10000, first 4096-byte chunk: 50 × 4096 ÷ 10000 = 20.48, reported as 20.
        // The product is a qint64, so it cannot overflow below maxSize.
        progress(static_cast<int>(50 * written / *total));
    });

    const auto onHead = [&](const platform::HttpResponse& head) {
        total = content_length(head);
        if (!total) {
            stopped = DownloadOutcome{DownloadResult::NoContentLength,
                                      QStringLiteral("Die Antwort hat keine Content-Length.")};
            // Returning false stops the stream before the file is opened, so an existing file
            // stays untouched.
            return false;
        }
        if (*total > limits.maxSize) {
            stopped = DownloadOutcome{
                DownloadResult::Failed,
                QStringLiteral("Antwort zu groß: Content-Length %1 Bytes").arg(*total)};
            return false;
        }
        // Opening here, after both checks, means a refused answer never truncates the file.
        if (!writer.open()) {
            stopped =
                DownloadOutcome{DownloadResult::Failed,
                                QStringLiteral("%1 kann nicht angelegt werden (%2).")
                                    .arg(QDir::toNativeSeparators(filePath), writer.errorString())};
            return false;
        }
        return true;
    };
    const auto onData = [&](QByteArrayView data) {
        // Checked before counting, so a piece that arrives after cancelling is neither counted nor
        // written.
        if (cancelled()) {
            stopped = DownloadOutcome{DownloadResult::Cancelled, {}};
            return false;
        }
        received += data.size();
        // Checked before writing, so the file never grows past the announced length. Example:
        // total 5000; pieces of 4096 and 900 pass, a further 10 bytes make 5006 and fail.
        if (received > *total) {
            stopped =
                DownloadOutcome{DownloadResult::Failed,
                                QStringLiteral("Antwort zu groß: mehr Daten als angekündigt")};
            return false;
        }
        if (!writer.add(data)) {
            stopped = writeFailure(writer, filePath, *total);
            return false;
        }
        return true;
    };

    const platform::HttpResult result = client.stream(request, onHead, onData);
    // A reason from a callback wins over the result the client reports for the aborted transfer.
    if (stopped)
        return *stopped;
    if (!result.ok())
        return {DownloadResult::Failed, result.error->message};
    // The client reported success without ever handing over a head.
    if (!total)
        return {DownloadResult::Failed, QStringLiteral("keine Antwort")};
    // finish writes the short last chunk; if that fails, writeFailure removes the file.
    if (!writer.finish())
        return writeFailure(writer, filePath, *total);
    // An early end of the connection leaves the partial file in place. Example: 3000 of 5000 bytes
    // fails here.
    if (writer.written() != *total) {
        return {DownloadResult::Failed,
                QStringLiteral("%1 von %2 Bytes erhalten").arg(writer.written()).arg(*total)};
    }
    return {DownloadResult::Complete, {}};
}

} // namespace updater
