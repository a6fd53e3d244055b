#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Answer bodies go into diagnostic lines only this long.
inline constexpr qsizetype kAnswerExcerptLength = 2000;

// An answer body as it may be printed: every occurrence of a secret (the session token, the
// password) replaced by "***" in whatever form the service echoed it (see maskSecrets), then cut
// to kAnswerExcerptLength characters. A service whose error page echoes the request must not put
// the credential into the output. Empty secrets are ignored.
QString answerExcerpt(const QString& body, const QStringList& secrets);

} // namespace platform
