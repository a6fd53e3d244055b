#include "platform/answer_excerpt.h"

#include <algorithm>

namespace platform {

QString answerExcerpt(const QString& body, const QStringList& secrets) {
    QStringList longestFirst = secrets;
    longestFirst.removeAll(QString());
    // A secret that contains another must be replaced whole, before the shorter one breaks it up.
    std::sort(longestFirst.begin(), longestFirst.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString text = body;
    for (const QString& secret : longestFirst)
        text.replace(secret, QStringLiteral("***"));
    // Cut after replacing: a cut first could leave the beginning of a secret standing.
    text.truncate(kAnswerExcerptLength);
    return text;
}

} // namespace platform
