#pragma once

#include <QString>

namespace platform {

// The user's temporary folder (%TEMP% on Windows, $TMPDIR or /tmp elsewhere), absolute.
QString userTempFolder();

} // namespace platform
