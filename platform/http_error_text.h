#pragma once

#include "platform/http_client.h"

#include <QString>

namespace platform {

// What a failed request means, in German, for alerts and snackbars: one sentence per error kind,
// naming the host of `url`. libcurl's own (English) text is for diagnostic lines only.
QString httpErrorText(HttpErrorKind kind, const QString& url);

} // namespace platform
