#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qrcodes {

// Any JSON text, scalars at the top included; none when the body is not JSON.
std::optional<QJsonValue> decodeJson(const QByteArray& body);

// The text as the inside of a JSON string in pure ASCII: quotes, backslashes and control
// characters escaped, every character outside ASCII as \uXXXX (surrogate pairs beyond the BMP).
QByteArray jsonAsciiEscape(const QString& text);

} // namespace qrcodes
