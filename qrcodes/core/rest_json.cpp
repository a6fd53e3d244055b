/*
 * Holds the JSON helpers of the REST calls: a decoder that accepts any JSON value, and an escaper
 * that writes string contents in pure ASCII for hand-built request bodies.
 */
#include "qrcodes/core/rest_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qrcodes {

std::optional<QJsonValue> decodeJson(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Qt parses only object or array documents here; other bodies fall through to the bracket
    // retry.
    if (error.error == QJsonParseError::NoError)
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    // QJsonDocument takes only objects and arrays; a bare scalar is JSON all the same.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &error);
    // The size check rejects text that is only valid as a list. "1,2" wraps to [1,2] with two
    // elements and gives none. An empty body wraps to [] with zero elements and also gives none.
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().at(0);
    return std::nullopt;
}

QByteArray jsonAsciiEscape(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (unit < 0x20 || unit > 0x7e)
                out += "\\u" + QByteArray::number(unit, 16).rightJustified(4, '0');
            else
                out += char(unit);
        }
    }
    return out;
}

} // namespace qrcodes
