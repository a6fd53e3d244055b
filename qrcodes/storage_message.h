#pragma once

#include <QString>

class StorageError;

namespace qrcodes {

// A German description of a failed read or write of a shared CSV file, for alerts.
QString describe_storage_error(const StorageError& error);

} // namespace qrcodes
