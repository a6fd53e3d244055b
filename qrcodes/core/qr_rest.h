#pragma once

#include "platform/http_client.h"
#include "qrcodes/core/status_rule.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The two QR code calls of the REST service. The path is appended to the configured API address
// as it stands (a trailing "/" there gives "//"); the token goes out as "Bearer <token>" and never
// into a message. Both calls are bounded (platform::timeouts).
namespace qrcodes {

// {"data": {"QRCode": "<uuid>", "Status": "g\u00fcltig"}}: ", " and ": " separators, every
// character outside ASCII as a JSON escape.
QByteArray creationBody(const QString& qrUuid);

struct CreationResult {
    std::optional<platform::HttpError> error; // no answer at all
    long status = 0;                          // success is 200 and nothing else
    QByteArray body;                          // as received (shown on a refusal)
    bool bodyIsJson = false;
    // data.attributes.createdAt of a 200 answer; none when a level is missing or not an object,
    // or createdAt is missing, null, empty or not text.
    std::optional<QString> createdAt;

    bool accepted() const { return !error && status == 200; }
};

CreationResult createQrCodeRequest(platform::HttpClient& client, const QString& apiUrl,
                                   const platform::Proxies& proxies, const QString& token,
                                   const QString& qrUuid);

struct StatusQueryResult {
    // No answer, a status from 400 to 599, or a body that is not JSON: an error of this row.
    std::optional<QString> requestError;
    bool unreachable = false; // the request error is that no connection could be made
    // data.attributes.Status (text) and updatedAt (text, required when the status is the used
    // one; "" otherwise when absent).
    std::optional<StatusAnswer> answer;
    // Decoded, but lacking data, attributes, a text Status or a needed updatedAt: ends the whole
    // refresh of the caller.
    std::optional<QString> outerFailure;
};

StatusQueryResult
queryStatus(platform::HttpClient& client, const QString& apiUrl, const platform::Proxies& proxies,
            const QString& token, const QString& qrUuid,
            std::chrono::milliseconds totalTimeout = platform::timeouts::kRequest);

} // namespace qrcodes
