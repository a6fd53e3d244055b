#pragma once

#include <QString>

#include <stdexcept>

// A failure to read, interpret or write config.ini. The message is German and names the section
// or key concerned, so it can be shown or printed as it stands.
class ConfigError : public std::runtime_error {
public:
    enum class Kind {
        MissingSection, // a section the caller needs is not in the file
        MissingKey,     // a key the caller needs is not in its section
        Duplicate,      // a section, or a key within one section, occurs twice
        BadValue,       // a boolean or integer key holds other text
        Syntax,         // a line that is neither section, key, comment nor continuation
        Io              // the file could not be read or written
    };

    ConfigError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_kind(kind)
        , m_message(message) {}

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};
