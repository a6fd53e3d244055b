/*
 * Turns ZIP entry names into relative paths under the extraction folder, and judges such paths by
 * their text alone.
 */
#include "updater/core/entry_path.h"

#include <QStringList>

#include <algorithm>

namespace updater {
namespace {

// Only ASCII letters count, so "C:" matches but a non-Latin letter before ":" does not.
bool startsWithDriveLetter(const QString& name) {
    return name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter() &&
           name.at(0).unicode() < 128;
}

} // namespace

QString safeEntryPath(const QString& entryName) {
    QString name = entryName;
    name.replace(u'\\', u'/');
    if (startsWithDriveLetter(name))
        name.remove(0, 2);

    QStringList kept;
    // Example: "C:\a\..\b/./c" becomes "/a/../b/./c", and its steps a, b and c give "a/b/c". A
    // ".." is dropped, not resolved.
    for (const QString& step : name.split(u'/', Qt::SkipEmptyParts)) {
        if (step == QLatin1String(".") || step == QLatin1String(".."))
            continue;
        kept.append(step);
    }
    return kept.join(u'/');
}

bool isContainedPath(const QString& path, NameRules rules) {
    if (path.isEmpty() || startsWithDriveLetter(path) || path.contains(u'\\') ||
        path.contains(QChar(u'\0')) || namesStream(path, rules))
        return false;
    const QStringList steps = path.split(u'/');
    return std::none_of(steps.cbegin(), steps.cend(), [](const QString& step) {
        return step.isEmpty() || step == QLatin1String(".") || step == QLatin1String("..");
    });
}

bool isFolderEntry(const QString& entryName) {
    return entryName.endsWith(u'/') || entryName.endsWith(u'\\');
}

} // namespace updater
