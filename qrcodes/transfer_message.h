#pragma once

#include <QString>

namespace platform {
struct HttpError;
}

namespace qrcodes {

// A German description of a request that got no answer, for alerts.
QString describe_transfer_error(const platform::HttpError& error);

} // namespace qrcodes
