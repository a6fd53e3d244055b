/*
 * Returns Qt's temporary directory path, which follows the platform's usual variables.
 */
#include "platform/temp_folder.h"

#include <QDir>

namespace platform {

QString userTempFolder() {
    return QDir::tempPath();
}

} // namespace platform
