#include "platform/temp_folder.h"

#include <QDir>

namespace platform {

QString user_temp_folder() {
    return QDir::tempPath();
}

} // namespace platform
