/*
 * Parses and writes the INI dialect described on IniFile. IniParser walks the text line by line
 * and fills IniFile's section and entry lists directly through friendship, while IniFile answers
 * lookups and serializes back to the system code page. read turns a missing file into an empty
 * document and hands existing bytes to parse, which decodes them and runs one IniParser over them;
 * a decoding error, a duplicate or a malformed line throws ConfigError and no document is
 * returned. Lookups scan the lists in order: section names compare exactly, keys after toLower.
 */
#include "config/ini_file.h"

#include "platform/diagnostic_line.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <limits>

namespace {

// Compared with the value already lowered, so "True", "YES" and "Off" all match; any other text,
// the empty one included, is no boolean.
const QStringList kTrueWords = {"1", "yes", "true", "on"};
const QStringList kFalseWords = {"0", "no", "false", "off"};

// Each leading whitespace character counts as one, so a tab and a blank indent equally deep.
int indentOf(const QString& line) {
    int i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    return i;
}

// Splits on CR LF, LF or CR alike: hand-edited files arrive with any of them.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines << text.mid(start, i - start);
        // A CR directly followed by LF is one break: "a\r\nb" gives "a" and "b", with no empty
        // line between them.
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a break is kept; text ending in a break adds no empty line after it, and
    // empty text gives no lines.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

} // namespace

// Line-by-line reader. A value is collected as a list of lines: empty lines inside it are kept
// only when a continuation follows, hence the trailing ones are cut when the value is closed.
class IniParser {
public:
    IniParser(IniFile& ini, const QString& fileName)
        : m_ini(ini)
        , m_fileName(fileName) {}

    void parse(const QString& text) {
        const QStringList lines = splitLines(text);
        // Line numbers count from 1 for the error messages.
        for (int i = 0; i < lines.size(); ++i)
            parseLine(lines.at(i), i + 1);
        // Stores the value of the last key, which no following line has closed.
        closeValue();
    }

private:
    void parseLine(const QString& line, int lineNo) {
        const QString stripped = line.trimmed();
        // Tested on the trimmed text, so an indented "#" or ";" line is a comment too, not a
        // continuation.
        if (stripped.startsWith('#') || stripped.startsWith(';'))
            return; // comments neither end nor join a value
        if (stripped.isEmpty()) {
            // Empty lines are held provisionally inside an open value; closeValue drops those that
            // no continuation followed.
            if (m_inValue)
                m_lines.append(QString());
            return;
        }
        const int indent = indentOf(line);
        // Only a line deeper than the line that opened the current key continues it: after "url =
        // a" a line "\tb" gives the value "a\nb", while an unindented "b" starts a new key line.
        if (m_inValue && indent > m_indent) {
            m_lines.append(stripped);
            return;
        }
        // Any other line ends the open value first, so the value lands in the entry that opened it
        // before a new section or entry is appended.
        closeValue();
        // Recorded for section lines too, but only a key line's indent is ever compared, since no
        // value is open after a section.
        m_indent = indent;
        if (stripped.startsWith('[')) {
            // lastIndexOf takes the last "]": "[a] x" names section "a" and "[a]b]" names "a]b". A
            // line with no "]", or "[]", falls through to startKey and is read as a key line.
            const qsizetype close = stripped.lastIndexOf(']');
            if (close >= 2) {
                startSection(stripped.mid(1, close - 1), lineNo);
                return;
            }
        }
        startKey(stripped, lineNo);
    }

    void startSection(const QString& name, int lineNo) {
        if (m_ini.hasSection(name))
            fail(ConfigError::Kind::Duplicate,
                 QString("Abschnitt [%1] kommt in %2 doppelt vor (Zeile %3)")
                     .arg(name, m_fileName)
                     .arg(lineNo));
        m_ini.m_sections.append({name, {}});
    }

    void startKey(const QString& stripped, int lineNo) {
        // Before the first section there is no entry list to append to.
        if (m_ini.m_sections.isEmpty())
            fail(ConfigError::Kind::Syntax,
                 QString("Zeile %1 der %2 steht vor dem ersten Abschnitt")
                     .arg(lineNo)
                     .arg(m_fileName));
        // The first "=" or ":" wins, so "a:b=c" gives key "a" and value "b=c".
        qsizetype separator = 0;
        while (separator < stripped.size() && stripped.at(separator) != '=' &&
               stripped.at(separator) != ':')
            ++separator;
        const QString key = stripped.left(separator).trimmed().toLower();
        if (separator == stripped.size() || key.isEmpty())
            fail(ConfigError::Kind::Syntax,
                 QString("Zeile %1 der %2 ist ungültig: %3").arg(lineNo).arg(m_fileName, stripped));
        IniFile::Section& section = m_ini.m_sections.last();
        for (const IniFile::Entry& entry : section.entries) {
            if (entry.key == key)
                fail(ConfigError::Kind::Duplicate,
                     QString(
                         "Schlüssel \"%1\" kommt im Abschnitt [%2] der %3 doppelt vor (Zeile %4)")
                         .arg(key, section.name, m_fileName)
                         .arg(lineNo));
        }
        section.entries.append({key, QString()});
        // The first line of the value; continuations add further lines before closeValue joins
        // them.
        m_lines = {stripped.mid(separator + 1).trimmed()};
        m_inValue = true;
    }

    // The open value always belongs to the last key of the last section.
    void closeValue() {
        if (!m_inValue)
            return;
        // At least the first line is kept, so "key =" followed by empty lines stores an empty
        // value; the lines "a", "", "b", "" are cut to "a", "", "b" and joined as "a\n\nb".
        while (m_lines.size() > 1 && m_lines.last().isEmpty())
            m_lines.removeLast();
        m_ini.m_sections.last().entries.last().value = m_lines.join('\n');
        m_inValue = false;
    }

    [[noreturn]] static void fail(ConfigError::Kind kind, const QString& message) {
        throw ConfigError(kind, message);
    }

    IniFile& m_ini;
    QString m_fileName;
    // Indent of the last non-continuation line; int max until the first one is read.
    int m_indent = std::numeric_limits<int>::max();
    bool m_inValue = false;
    // Lines of the open value, the first being the text after the separator.
    QStringList m_lines;
};

IniFile IniFile::read(const QString& path) {
    QFile file(path);
    // Messages name only the file, not the full path.
    const QString fileName = QFileInfo(path).fileName();
    if (!file.exists()) {
        IniFile empty;
        empty.m_fileName = fileName;
        return empty;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        // The system's (English) reason goes to the diagnostic line only.
        const QString text = QString("%1 konnte nicht gelesen werden.").arg(fileName);
        platform::printDiagnostic(text + QLatin1Char(' ') + file.errorString());
        throw ConfigError(ConfigError::Kind::Io, text);
    }
    return parse(file.readAll(), fileName);
}

IniFile IniFile::parse(const QByteArray& bytes, const QString& fileName) {
    // Decodes with the same system encoding that serialize uses to encode, so a written file reads
    // back in the same encoding.
    QStringDecoder decode(QStringConverter::System);
    const QString text = decode(bytes);
    if (decode.hasError())
        throw ConfigError(
            ConfigError::Kind::Syntax,
            QString("%1 ist nicht in der Zeichenkodierung des Systems geschrieben").arg(fileName));
    IniFile ini;
    ini.m_fileName = fileName;
    IniParser(ini, fileName).parse(text);
    return ini;
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& section : m_sections)
        names << section.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    for (const Entry& entry : sectionOrThrow(section).entries)
        names << entry.key;
    return names;
}

bool IniFile::hasSection(const QString& section) const {
    return findSection(section) != nullptr;
}

void IniFile::requireSection(const QString& section) const {
    sectionOrThrow(section);
}

void IniFile::addSection(const QString& section) {
    if (!hasSection(section))
        m_sections.append({section, {}});
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return findEntry(section, key) != nullptr;
}

QString IniFile::value(const QString& section, const QString& key) const {
    // The section is checked first so that a missing section is reported as such rather than as a
    // missing key.
    sectionOrThrow(section);
    if (const Entry* entry = findEntry(section, key))
        return entry->value;
    throw ConfigError(ConfigError::Kind::MissingKey,
                      QString("Schlüssel \"%1\" fehlt im Abschnitt [%2] der %3")
                          .arg(key.toLower(), section, m_fileName));
}

bool IniFile::boolValue(const QString& section, const QString& key) const {
    // Goes through value(), so a missing section or key throws MissingSection or MissingKey before
    // the words are compared.
    const QString text = value(section, key).toLower();
    if (kTrueWords.contains(text))
        return true;
    if (kFalseWords.contains(text))
        return false;
    throw ConfigError(ConfigError::Kind::BadValue,
                      QString("\"%1\" im Abschnitt [%2] der %3 ist kein Wahrheitswert: %4")
                          .arg(key.toLower(), section, m_fileName, value(section, key)));
}

int IniFile::intValue(const QString& section, const QString& key) const {
    bool ok = false;
    // Base 10 only: "0x10" and "1.5" fail, and so does a number outside int's range.
    const int number = value(section, key).toInt(&ok, 10);
    if (!ok)
        throw ConfigError(ConfigError::Kind::BadValue,
                          QString("\"%1\" im Abschnitt [%2] der %3 ist keine ganze Zahl: %4")
                              .arg(key.toLower(), section, m_fileName, value(section, key)));
    return number;
}

QString IniFile::valueOr(const QString& section, const QString& key,
                         const QString& fallback) const {
    // No section check here: a missing section yields the fallback as well.
    const Entry* entry = findEntry(section, key);
    return entry ? entry->value : fallback;
}

bool IniFile::boolValueOr(const QString& section, const QString& key, bool fallback) const {
    // A present key with unrecognised text still throws BadValue through boolValue.
    return hasKey(section, key) ? boolValue(section, key) : fallback;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    // Throws MissingSection first, so findSection below cannot return null.
    sectionOrThrow(section);
    Section* target = findSection(section);
    // Stored lower-cased so that findEntry, which lowers the key it is asked for, finds it again.
    const QString name = key.toLower();
    for (Entry& entry : target->entries) {
        if (entry.key == name) {
            entry.value = value;
            return;
        }
    }
    target->entries.append({name, value});
}

void IniFile::setBool(const QString& section, const QString& key, bool value) {
    setValue(section, key, boolText(value));
}

QByteArray IniFile::serialize() const {
    QString text;
    for (const Section& section : m_sections) {
        // Section names are written exactly as held; keys were lowered when stored.
        text += '[' + section.name + "]\r\n";
        for (const Entry& entry : section.entries) {
            // Further lines of a value are indented so that they read back as continuations.
            QString value = entry.value;
            // A value "a\nb" is written as "key = a\r\n\tb"; on reading, the tab puts the second
            // line deeper than the key, so it is joined back with "\n".
            value.replace('\n', "\r\n\t");
            text += entry.key + " = " + value + "\r\n";
        }
        // The parser skips this empty line, as it skips every empty line outside a value.
        text += "\r\n";
    }
    // The whole text is encoded before anything is written, so an unencodable value throws before
    // a file is touched.
    QStringEncoder encode(QStringConverter::System);
    QByteArray bytes = encode(text);
    if (encode.hasError())
        throw ConfigError(ConfigError::Kind::Io,
                          QString("%1 kann einen Wert nicht in der Zeichenkodierung des Systems "
                                  "speichern")
                              .arg(m_fileName));
    return bytes;
}

void IniFile::write(const QString& path) const {
    // Serialized before the file is opened, so a value the code page cannot hold throws while the
    // old file is still unchanged.
    const QByteArray bytes = serialize();
    QSaveFile file(path);
    const QString fileName = QFileInfo(path).fileName();
    // QSaveFile writes to a temporary file and commit replaces the target with it; a failed open,
    // short write or failed commit leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString text = QString("%1 konnte nicht geschrieben werden.").arg(fileName);
        platform::printDiagnostic(text + QLatin1Char(' ') + file.errorString());
        throw ConfigError(ConfigError::Kind::Io, text);
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    for (const Section& section : m_sections) {
        if (section.name == name)
            return &section;
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name) {
    // The non-const overload reuses the const search; the object is not const in this overload, so
    // removing const from the result is well-defined.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Section& IniFile::sectionOrThrow(const QString& name) const {
    if (const Section* section = findSection(name))
        return *section;
    throw ConfigError(ConfigError::Kind::MissingSection,
                      QString("Abschnitt [%1] fehlt in %2").arg(name, m_fileName));
}

const IniFile::Entry* IniFile::findEntry(const QString& section, const QString& key) const {
    const Section* found = findSection(section);
    if (!found)
        return nullptr;
    // Stored keys are already lower case, so only the requested key needs lowering.
    const QString name = key.toLower();
    for (const Entry& entry : found->entries) {
        if (entry.key == name)
            return &entry;
    }
    return nullptr;
}
