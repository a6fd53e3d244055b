#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform {

// `text` with every occurrence of a secret (the password, the session token) replaced by "***".
// A service may echo a secret in another form than it was sent in, so each of the secret's
// characters may stand in the text as itself, percent-encoded (its UTF-8 bytes as %XX, hex digits
// in either case, "+" for a blank) or JSON-escaped (\" \\ \/, \b \f \n \r \t, \uXXXX with hex
// digits in either case, a surrogate pair beyond the BMP), one form or another per character.
// Where secrets overlap, the longest occurrence is replaced. Empty secrets are ignored.
// With `outputLimit` >= 0 the work stops once the result holds that many characters: what follows
// could not change them.
QString maskSecrets(QStringView text, const QStringList& secrets, qsizetype outputLimit = -1);

} // namespace platform
