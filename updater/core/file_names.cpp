/*
 * Compares file names under the host's rules. Windows rules ignore case and trailing dots and
 * spaces; other rules compare names exactly.
 */
#include "updater/core/file_names.h"

namespace updater {
namespace {

// The name that the file system keeps for `name`.
QString storedName(const QString& name, NameRules rules) {
    if (rules != NameRules::Windows)
        return name;
    QString stored = name;
    // Example: "Config.INI. " is kept as "Config.INI", so under Windows rules it matches
    // config.ini.
    while (stored.endsWith(u'.') || stored.endsWith(u' '))
        stored.chop(1);
    return stored;
}

} // namespace

bool sameFileName(const QString& a, const QString& b, NameRules rules) {
    const Qt::CaseSensitivity caseRule =
        rules == NameRules::Windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return storedName(a, rules).compare(storedName(b, rules), caseRule) == 0;
}

bool isProtectedName(const QString& fileName, NameRules rules) {
    return sameFileName(fileName, QStringLiteral("config.ini"), rules) ||
           sameFileName(fileName, QStringLiteral("token.txt"), rules);
}

bool namesStream(const QString& relativePath, NameRules rules) {
    // Under Windows rules any colon counts, for example "a.txt:s".
    return rules == NameRules::Windows && relativePath.contains(u':');
}

} // namespace updater
