#include "storage/csv_codec.h"

#include <QStringEncoder>
#include <cstring>

namespace csv {

namespace {

constexpr char16_t kSeparator = u';';
constexpr char16_t kQuote = u'"';
constexpr char16_t kByteOrderMark = u'\uFEFF';

bool needsQuotes(QStringView cell) {
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        if (u == kSeparator || u == kQuote || u == u'\r' || u == u'\n')
            return true;
    }
    return false;
}

// Encodes rows straight into UTF-8: the text is never built as UTF-16 first, so a large file
// costs one output buffer.
class Utf8Writer {
public:
    enum class Start { OfFile, OfFileWithByteOrderMark, BehindOtherRows };

    Utf8Writer(qsizetype expectedBytes, Start start)
        : m_quoteLeadingBom(start == Start::OfFile) {
        grow(expectedBytes);
        // Behind the mark a reader skips, a U+FEFF that starts the first cell is read as text.
        if (start == Start::OfFileWithByteOrderMark)
            raw(kUtf8ByteOrderMark.data(), kUtf8ByteOrderMark.size());
    }

    void row(const Row& row) {
        // A lone empty cell is quoted so that it does not read back as a blank line.
        if (row.size() == 1 && row.first().isEmpty()) {
            raw("\"\"\r\n", 4);
            return;
        }
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                raw(";", 1);
            // At the start of the file a leading U+FEFF would be read back as a byte-order mark
            // and dropped; in quotes it is a character of the cell.
            const bool fileStart = m_used == 0 && m_quoteLeadingBom;
            cell(row.at(i), fileStart && row.at(i).startsWith(QChar(kByteOrderMark)));
        }
        raw("\r\n", 2);
    }

    QByteArray take() {
        m_buffer.truncate(m_used);
        return std::move(m_buffer);
    }

private:
    void cell(QStringView text, bool quoted) {
        // Worst case: three bytes per UTF-16 unit, plus the enclosing quotes.
        reserve(text.size() * 3 + 2);
        if (!quoted && !needsQuotes(text)) {
            encode(text);
            return;
        }
        raw("\"", 1);
        qsizetype quote;
        while ((quote = text.indexOf(QChar(kQuote))) >= 0) {
            encode(text.first(quote + 1));
            raw("\"", 1);
            text = text.sliced(quote + 1);
        }
        encode(text);
        raw("\"", 1);
    }

    void encode(QStringView text) {
        char* end = m_encoder.appendToBuffer(m_buffer.data() + m_used, text);
        m_used = end - m_buffer.data();
    }

    void raw(const char* bytes, qsizetype n) {
        reserve(n);
        memcpy(m_buffer.data() + m_used, bytes, n);
        m_used += n;
    }

    void reserve(qsizetype n) {
        if (m_used + n > m_buffer.size())
            grow(qMax(m_buffer.size() * 2, m_used + n));
    }

    void grow(qsizetype size) { m_buffer.resize(size); }

    QByteArray m_buffer;
    qsizetype m_used = 0;
    bool m_quoteLeadingBom;
    QStringEncoder m_encoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

// Serialised size when every character is ASCII and nothing is quoted: a good first guess.
qsizetype plainLength(const Row& row) {
    qsizetype length = row.size() + 2;
    for (const QString& cell : row)
        length += cell.size();
    return length;
}

} // namespace

QByteArray serializeRow(const Row& row) {
    Utf8Writer writer(plainLength(row) + 8, Utf8Writer::Start::BehindOtherRows);
    writer.row(row);
    return writer.take();
}

QByteArray serialize(const QList<Row>& rows) {
    qsizetype length = 0;
    for (const Row& row : rows)
        length += plainLength(row);
    Utf8Writer writer(length + length / 8 + 8, Utf8Writer::Start::OfFile);
    for (const Row& row : rows)
        writer.row(row);
    return writer.take();
}

QByteArray serialize(const Table& table, ByteOrderMark mark) {
    qsizetype length = plainLength(table.header);
    for (const Row& row : table.rows)
        length += plainLength(row);
    Utf8Writer writer(length + length / 8 + 8, mark == ByteOrderMark::Written
                                                   ? Utf8Writer::Start::OfFileWithByteOrderMark
                                                   : Utf8Writer::Start::OfFile);
    writer.row(table.header);
    for (const Row& row : table.rows)
        writer.row(row);
    return writer.take();
}

} // namespace csv
