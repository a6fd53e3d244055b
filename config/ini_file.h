#pragma once

#include "config/config_error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An ordered INI document in the dialect of config.ini.
//
// Reading: section names match exactly; key names match without regard to case and are held in
// lower case; "=" or ":" separates key and value; values are trimmed; whole lines starting with
// "#" or ";" are comments; a line indented deeper than its key continues the value (joined with
// "\n"); a section, or a key within one section, that occurs twice makes the read fail.
// Values are literal text: "%" has no meaning of its own.
//
// Writing: the system ANSI code page, CR LF, "key = value", one empty line after every section,
// sections and keys in the order read followed by those added since.
class IniFile {
public:
    // A missing file reads as an empty document. Throws ConfigError on an unreadable or malformed
    // file (duplicates included).
    static IniFile read(const QString& path);
    static IniFile parse(const QByteArray& bytes, const QString& fileName = "config.ini");

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;
    // Throws ConfigError naming the section when it is missing.
    void requireSection(const QString& section) const;
    // Adds an empty section at the end; does nothing when it exists already.
    void addSection(const QString& section);
    bool hasKey(const QString& section, const QString& key) const;

    // Throw ConfigError naming the missing section or key, or the malformed value.
    QString value(const QString& section, const QString& key) const;
    bool boolValue(const QString& section, const QString& key) const;
    int intValue(const QString& section, const QString& key) const;
    // The fallback stands in for a missing section or key (a malformed value still throws).
    QString valueOr(const QString& section, const QString& key, const QString& fallback) const;
    bool boolValueOr(const QString& section, const QString& key, bool fallback) const;

    // A key that exists keeps its place; a new key goes to the end of its section. The section
    // must exist (ConfigError otherwise): writers add it explicitly where they mean to.
    void setValue(const QString& section, const QString& key, const QString& value);
    void setBool(const QString& section, const QString& key, bool value);
    static QString boolText(bool value) { return value ? "True" : "False"; }

    // Throws ConfigError when a value cannot be represented in the system code page.
    QByteArray serialize() const;
    // Replaces the file atomically: readers see the old or the new content, never a partial one.
    void write(const QString& path) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    const Section& sectionOrThrow(const QString& name) const;
    const Entry* findEntry(const QString& section, const QString& key) const;

    QList<Section> m_sections;
    QString m_fileName = "config.ini";

    friend class IniParser;
};
