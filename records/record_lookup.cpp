/*
 * Reads raw rows by header name: namedRow pairs each header with its cell, valueOf and describe
 * read such a pair list, toVariantList hands it on as maps, and findRecord walks the rows until
 * one's UUID cell equals the wanted text, describing every row it reads.
 */
#include "records/record_lookup.h"

#include <QVariantMap>

namespace records {

namespace {

// Backslashes are escaped before quotes, so the backslash added for a quote is not doubled: it's
// becomes 'it\'s'.
QString quoted(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

NamedRow namedRow(const QStringList& headers, const QStringList& row) {
    NamedRow named;
    named.reserve(headers.size());
    for (qsizetype column = 0; column < headers.size(); ++column) {
        const QString value = column < row.size() ? row[column] : QString();
        // A repeated header name overwrites the earlier pair's value in place, so the name keeps
        // its first position.
        auto existing = std::find_if(named.begin(), named.end(), [&](const auto& pair) {
            return pair.first == headers[column];
        });
        if (existing != named.end())
            existing->second = value;
        else
            named.append({headers[column], value});
    }
    return named;
}

// The first pair with that name wins; an absent name gives nothing rather than an empty text.
std::optional<QString> valueOf(const NamedRow& row, const QString& name) {
    for (const auto& [key, value] : row) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

QString describe(const NamedRow& row) {
    QStringList parts;
    parts.reserve(row.size());
    for (const auto& [name, value] : row)
        parts.append(quoted(name) + QLatin1String(": ") + quoted(value));
    return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
}

QVariantList toVariantList(const NamedRow& row) {
    QVariantList list;
    list.reserve(row.size());
    for (const auto& [name, value] : row)
        list.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("value"), value}});
    return list;
}

std::optional<RecordLookup> findRecord(const QStringList& headers, const QList<QStringList>& rows,
                                       const std::optional<QString>& uuid) {
    if (!headers.contains(QStringLiteral("UUID")))
        return std::nullopt;
    RecordLookup lookup;
    for (const QStringList& row : rows) {
        if (row.isEmpty())
            continue; // a blank line is no record when rows are read by name
        NamedRow named = namedRow(headers, row);
        lookup.visitedRows.append(describe(named));
        // An absent uuid never equals a cell, so every non-blank row is visited and no record is
        // returned.
        if (uuid && valueOf(named, QStringLiteral("UUID")) == *uuid) {
            lookup.record = std::move(named);
            break;
        }
    }
    return lookup;
}

} // namespace records
