#include "platform/secret_mask.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// One way in which a character may stand in the text.
struct Form {
    QString text;
    Qt::CaseSensitivity hexCase; // escapes: hex digits in either case
};

QString hex(uint value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

QList<Form> formsOf(QStringView character) {
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                : char32_t(character[0].unicode());
    QList<Form> forms{{character.toString(), Qt::CaseSensitive}};

    QString percent;
    for (const char byte : character.toUtf8())
        percent += QLatin1Char('%') + hex(uchar(byte), 2);
    forms.append({percent, Qt::CaseInsensitive});
    if (code == U' ')
        forms.append({QStringLiteral("+"), Qt::CaseSensitive});

    // JSON's short escapes.
    static constexpr std::pair<char32_t, char> kShortEscapes[]{
        {U'"', '"'},  {U'\\', '\\'}, {U'/', '/'},  {U'\b', 'b'},
        {U'\f', 'f'}, {U'\n', 'n'},  {U'\r', 'r'}, {U'\t', 't'}};
    for (const auto& [escapedCode, letter] : kShortEscapes) {
        if (code == escapedCode)
            forms.append({QStringLiteral("\\") + QLatin1Char(letter), Qt::CaseSensitive});
    }
    QString escaped; // a character beyond the BMP is escaped as its two UTF-16 units
    for (const QChar unit : character)
        escaped += QStringLiteral("\\u") + hex(unit.unicode(), 4);
    forms.append({escaped, Qt::CaseInsensitive});
    return forms;
}

// Finds the longest echo of one secret at a given place. A character may match in more than one
// form (a "\" of the secret is "\" or "\\", a "%" is "%" or "%25"), so a choice that fails later
// is undone; the places already tried are remembered, which bounds the work by the secret's
// length times the length of its longest echo.
class SecretMatcher {
public:
    explicit SecretMatcher(const QString& secret) {
        for (qsizetype at = 0; at < secret.size();) {
            const qsizetype units = secret[at].isHighSurrogate() && at + 1 < secret.size() &&
                                            secret[at + 1].isLowSurrogate()
                                        ? 2
                                        : 1;
            m_characters.append(formsOf(QStringView(secret).sliced(at, units)));
            at += units;
        }
    }

    // The end of the longest echo of the secret that begins at `at`, or -1.
    qsizetype longestAt(QStringView text, qsizetype at) const {
        QHash<QPair<qsizetype, qsizetype>, qsizetype> tried;
        return longestFrom(text, at, 0, tried);
    }

private:
    qsizetype longestFrom(QStringView text, qsizetype at, qsizetype character,
                          QHash<QPair<qsizetype, qsizetype>, qsizetype>& tried) const {
        if (character == m_characters.size())
            return at;
        const QPair<qsizetype, qsizetype> place{at, character};
        if (const auto known = tried.constFind(place); known != tried.constEnd())
            return *known;
        qsizetype longest = -1;
        for (const Form& form : m_characters[character]) {
            const qsizetype length = form.text.size();
            if (at + length > text.size() ||
                text.sliced(at, length).compare(form.text, form.hexCase) != 0)
                continue;
            longest = std::max(longest, longestFrom(text, at + length, character + 1, tried));
        }
        if (character > 0) // the first character is tried once per place anyway
            tried.insert(place, longest);
        return longest;
    }

    QList<QList<Form>> m_characters;
};

} // namespace

QString maskSecrets(QStringView text, const QStringList& secrets, qsizetype outputLimit) {
    QList<SecretMatcher> matchers;
    for (const QString& secret : secrets) {
        if (!secret.isEmpty())
            matchers.append(SecretMatcher(secret));
    }
    QString masked;
    qsizetype at = 0;
    while (at < text.size() && (outputLimit < 0 || masked.size() < outputLimit)) {
        qsizetype end = -1;
        for (const SecretMatcher& matcher : matchers)
            end = std::max(end, matcher.longestAt(text, at));
        if (end > at) {
            masked += QStringLiteral("***");
            at = end;
        } else {
            masked += text[at];
            ++at;
        }
    }
    return masked;
}

} // namespace platform
