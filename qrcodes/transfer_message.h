#pragma once

#include <QString>

namespace platform {
struct HttpError;
}

namespace qrcodes {

// A German description of a request to `url` that got no answer, for alerts.
QString describeTransferError(const platform::HttpError& error, const QString& url);

} // namespace qrcodes
