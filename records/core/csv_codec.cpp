/*
 * Reads and writes the semicolon-separated CSV of the shared files: parse decodes UTF-8 bytes and
 * a Parser walks the text once with a pointer, splitting rows at CR, LF or CRLF and cells at
 * semicolons, with double quotes around cells that hold either; the serializers write each row in
 * the form that parse reads back as the same cells, ending every line with CRLF.
 */
#include "records/core/csv_codec.h"

#include "records/core/storage_error.h"

#include <QStringDecoder>

namespace csv {

namespace {

constexpr char16_t kSeparator = u';';
constexpr char16_t kQuote = u'"';

QString decodeUtf8(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Only the one leading mark is dropped; anything after it is content.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(view);
    // Any invalid byte sequence fails the whole read instead of leaving replacement characters in
    // the cells.
    if (decoder.hasError())
        throw StorageError(StorageError::Kind::NotUtf8, QString(),
                           QStringLiteral("Die Datei ist nicht in UTF-8 kodiert."));
    return text;
}

bool isLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

class Parser {
public:
    // The pointers point into `text`, which must outlive rows(); in parse the decoded temporary
    // lives to the end of the full expression.
    explicit Parser(const QString& text)
        : m_p(reinterpret_cast<const char16_t*>(text.constData()))
        , m_end(m_p + text.size()) {}

    QList<Row> rows() {
        QList<Row> result;
        // Each pass consumes at least one character, so the loop ends; a final line end adds no
        // row: "a\r\n" gives one row, "a\r\n\r\n" two, the second empty.
        while (m_p != m_end)
            result.append(row());
        return result;
    }

private:
    Row row() {
        Row cells;
        // A blank line becomes a row with no cells, unlike a line holding one empty quoted cell.
        if (isLineEnd(*m_p)) {
            skipLineEnd();
            return cells;
        }
        while (true) {
            cells.append(cell());
            // A trailing separator still yields an empty last cell: a; gives the cells a and "".
            if (m_p == m_end)
                return cells;
            if (*m_p == kSeparator) {
                ++m_p;
                continue;
            }
            skipLineEnd();
            return cells;
        }
    }

    QString cell() {
        if (m_p != m_end && *m_p == kQuote)
            return quotedCell();
        return plainUntilDelimiter(QString());
    }

    // Text after a closing quote up to the next delimiter is kept, so no byte is dropped.
    QString plainUntilDelimiter(QString value) {
        const char16_t* start = m_p;
        while (m_p != m_end && *m_p != kSeparator && !isLineEnd(*m_p))
            ++m_p;
        value.append(QStringView(start, m_p - start));
        return value;
    }

    QString quotedCell() {
        ++m_p; // opening quote
        QString value;
        const char16_t* start = m_p;
        while (m_p != m_end) {
            const char16_t c = *m_p;
            if (c == kQuote) {
                value.append(QStringView(start, m_p - start));
                ++m_p;
                // A doubled quote inside quotes is one literal quote: "a""b"x gives a"bx, the x
                // kept by plainUntilDelimiter.
                if (m_p != m_end && *m_p == kQuote) {
                    value.append(QChar(kQuote));
                    start = ++m_p;
                    continue;
                }
                return plainUntilDelimiter(std::move(value));
            }
            // Any line end inside quotes, CRLF included, is stored as a single LF.
            if (isLineEnd(c)) {
                value.append(QStringView(start, m_p - start));
                value.append(QChar(u'\n'));
                skipLineEnd();
                start = m_p;
                continue;
            }
            ++m_p;
        }
        // Unterminated quote at the end of the file: keep what is there.
        value.append(QStringView(start, m_p - start));
        return value;
    }

    // Consumes one line end: CR, LF or CRLF; an LF followed by a CR counts as two.
    void skipLineEnd() {
        if (m_p != m_end && *m_p == u'\r')
            ++m_p;
        else if (m_p != m_end && *m_p == u'\n') {
            ++m_p;
            return;
        }
        if (m_p != m_end && *m_p == u'\n')
            ++m_p;
    }

    const char16_t* m_p;
    const char16_t* m_end;
};

bool needsQuotes(const QString& cell) {
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        if (u == kSeparator || u == kQuote || u == u'\r' || u == u'\n')
            return true;
    }
    return false;
}

void appendRow(QString& out, const Row& row) {
    // A lone empty cell is quoted so that it does not read back as a blank line.
    if (row.size() == 1 && row.first().isEmpty()) {
        out.append(u"\"\"\r\n");
        return;
    }
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0)
            out.append(QChar(kSeparator));
        const QString& cell = row.at(i);
        // Cells are quoted only for a separator, quote, CR or LF; surrounding spaces are written
        // bare.
        if (!needsQuotes(cell)) {
            out.append(cell);
            continue;
        }
        out.append(QChar(kQuote));
        for (const QChar c : cell) {
            // Quotes inside are doubled, the inverse of quotedCell.
            if (c.unicode() == kQuote)
                out.append(QChar(kQuote));
            out.append(c);
        }
        out.append(QChar(kQuote));
    }
    out.append(u"\r\n");
}

} // namespace

QList<Row> parse(const QByteArray& utf8) {
    return Parser(decodeUtf8(utf8)).rows();
}

QByteArray serializeRow(const Row& row) {
    QString out;
    appendRow(out, row);
    return out.toUtf8();
}

QByteArray serialize(const QList<Row>& rows) {
    QString out;
    for (const Row& row : rows)
        appendRow(out, row);
    return out.toUtf8();
}

QByteArray serialize(const Table& table) {
    QString out;
    // The header goes first, so it reads back as the first parsed row.
    appendRow(out, table.header);
    for (const Row& row : table.rows)
        appendRow(out, row);
    return out.toUtf8();
}

} // namespace csv
