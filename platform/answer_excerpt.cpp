#include "platform/answer_excerpt.h"

#include "platform/secret_mask.h"

namespace platform {

QString answerExcerpt(const QString& body, const QStringList& secrets) {
    // Masked before cutting: a cut first could leave the beginning of a secret standing.
    QString text = maskSecrets(body, secrets, kAnswerExcerptLength);
    text.truncate(kAnswerExcerptLength);
    return text;
}

} // namespace platform
