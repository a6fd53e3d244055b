#pragma once

#include <QString>
#include <functional>

namespace platform {

// Hands an address (a URL text, exactly as it is to be opened) to the desktop; true when a
// handler took it.
using AddressOpener = std::function<bool(const QString& address)>;

// Replaces how addresses reach the desktop (tests watch what would be opened); an empty opener
// restores the desktop's own. Returns the opener that was in place.
AddressOpener setAddressOpener(AddressOpener opener);

// Opens a file with its default application (the open action, not print).
bool openFile(const QString& path);

// "mailto:?attach=" followed by the file's absolute native path exactly as it stands: mail
// clients that take attachments this way expect the plain path, not a percent-encoded one.
QString mailAttachmentAddress(const QString& path);

// Hands a new mail with `path` attached to the default mail client.
bool openMailWithAttachment(const QString& path);

} // namespace platform
