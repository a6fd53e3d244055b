/*
 * Gives the alert text for a failed request from the error's kind and the URL alone, through
 * platform::httpErrorText.
 */
#include "qrcodes/transfer_message.h"

#include "platform/http_error_text.h"

namespace qrcodes {

QString describeTransferError(const platform::HttpError& error, const QString& url) {
    return platform::httpErrorText(error.kind, url);
}

} // namespace qrcodes
