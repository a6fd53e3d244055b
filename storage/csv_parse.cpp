#include "storage/csv_codec.h"

#include "storage/csv_cell_cache.h"
#include "storage/storage_error.h"

#include <QStringDecoder>
#include <cstdint>
#include <cstring>

namespace csv {

namespace {

constexpr char kSeparator = ';';
constexpr char kQuote = '"';
constexpr QByteArrayView kBom("\xEF\xBB\xBF");

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), checked once for the
// whole file so the cells can be decoded without further checks.
bool isValidUtf8(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (!isContinuation(p[i]))
                return false;
        }
        p += length;
    }
    return true;
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

QString decodeCell(const char* data, qsizetype size) {
    QByteArrayView bytes(data, size);
    if (size < 3 || static_cast<unsigned char>(data[0]) != 0xEF || !bytes.startsWith(kBom))
        return QString::fromUtf8(bytes);
    // fromUtf8 would drop a byte-order mark that is part of the cell.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Works on the UTF-8 bytes: the dialect's special characters are all ASCII, so they never occur
// inside a multi-byte sequence.
class Parser {
public:
    Parser(const char* begin, const char* end)
        : m_p(begin)
        , m_end(end) {}

    QList<Row> rows() {
        QList<Row> result;
        const char* const begin = m_p;
        while (m_p != m_end) {
            result.append(row());
            if (result.size() == kSampleRows) {
                // The first rows tell the length of a typical line: one allocation for the list.
                const double perRow = double(m_p - begin) / kSampleRows;
                result.reserve(kSampleRows + qsizetype(double(m_end - m_p) / perRow * 1.05) + 16);
            }
        }
        return result;
    }

private:
    Row row() {
        Row cells;
        if (isLineEnd(*m_p)) {
            skipLineEnd();
            return cells;
        }
        // Rows mostly have as many cells as the one before: one allocation per row.
        cells.reserve(m_lastWidth);
        while (true) {
            cells.append(cell(cells.size()));
            if (m_p != m_end && *m_p == kSeparator) {
                ++m_p;
                continue;
            }
            skipLineEnd();
            m_lastWidth = cells.size();
            return cells;
        }
    }

    QString cell(qsizetype column) {
        if (m_p != m_end && *m_p == kQuote)
            return quotedCell();
        const char* start = m_p;
        skipPlain();
        return m_cache.text(column, start, m_p - start, decodeCell);
    }

    void skipPlain() {
        while (m_p != m_end && *m_p != kSeparator && !isLineEnd(*m_p))
            ++m_p;
    }

    QString quotedCell() {
        ++m_p; // opening quote
        m_scratch.clear();
        const char* start = m_p;
        while (m_p != m_end) {
            const char c = *m_p;
            if (c == kQuote) {
                m_scratch.append(start, m_p - start);
                ++m_p;
                if (m_p != m_end && *m_p == kQuote) {
                    m_scratch.append(kQuote);
                    start = ++m_p;
                    continue;
                }
                // Text after the closing quote up to the next delimiter is kept, not dropped.
                start = m_p;
                skipPlain();
                m_scratch.append(start, m_p - start);
                return decodeCell(m_scratch.constData(), m_scratch.size());
            }
            if (isLineEnd(c)) {
                m_scratch.append(start, m_p - start);
                m_scratch.append('\n');
                skipLineEnd();
                start = m_p;
                continue;
            }
            ++m_p;
        }
        // Unterminated quote at the end of the file: keep what is there.
        m_scratch.append(start, m_p - start);
        return decodeCell(m_scratch.constData(), m_scratch.size());
    }

    void skipLineEnd() {
        if (m_p != m_end && *m_p == '\r')
            ++m_p;
        else if (m_p != m_end && *m_p == '\n') {
            ++m_p;
            return;
        }
        if (m_p != m_end && *m_p == '\n')
            ++m_p;
    }

    const char* m_p;
    const char* m_end;
    static constexpr qsizetype kSampleRows = 64;

    qsizetype m_lastWidth = 0;
    QByteArray m_scratch;
    CellCache m_cache;
};

} // namespace

QList<Row> parse(const QByteArray& utf8) {
    QByteArrayView view(utf8);
    if (view.startsWith(kBom))
        view = view.sliced(3); // only the one leading mark; anything after it is content
    const auto* bytes = reinterpret_cast<const unsigned char*>(view.data());
    if (!isValidUtf8(bytes, bytes + view.size()))
        throw StorageError(StorageError::Kind::NotUtf8, QString());
    return Parser(view.data(), view.data() + view.size()).rows();
}

bool startsWithRow(const QByteArray& utf8) {
    QByteArrayView view(utf8);
    if (view.startsWith(kBom))
        view = view.sliced(3);
    const auto* bytes = reinterpret_cast<const unsigned char*>(view.data());
    if (!isValidUtf8(bytes, bytes + view.size()))
        throw StorageError(StorageError::Kind::NotUtf8, QString());
    // parse() reads a line end at the start as a row without cells, and nothing as no row.
    return !view.isEmpty() && !isLineEnd(view.front());
}

} // namespace csv
